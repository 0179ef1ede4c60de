1c
1e
1i
1o
