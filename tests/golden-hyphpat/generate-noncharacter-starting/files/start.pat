a1b
x﷯1y
