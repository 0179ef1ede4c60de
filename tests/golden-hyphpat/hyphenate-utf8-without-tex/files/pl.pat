a1r
o1d
że1
z1z
