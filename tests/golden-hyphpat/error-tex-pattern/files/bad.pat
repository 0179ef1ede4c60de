a1b
1a1b
11c
z1z
