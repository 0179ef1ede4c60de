.a1b
a.1b
