a1r
o1d
¿e1
z1z
