1a
1b
1j
1p
