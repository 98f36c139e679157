#!/usr/bin/env python3
"""Writes the descriptions the timing scripts build into the current folder:
HUNDRED.IND, every primitive direction with indices from -2 to 2 and two more
(100 faces), as the in-process benchmark builds it, and APEX.IND, a pyramid of
99 faces on one apex and its base."""
from math import cos, gcd, pi, sin

faces = []
for h in range(-2, 3):
    for k in range(-2, 3):
        for l in range(-2, 3):
            if (h, k, l) != (0, 0, 0) and gcd(gcd(abs(h), abs(k)), abs(l)) == 1:
                faces.append((h, k, l))
faces += [(3, 1, 0), (-3, -1, 0)]
with open("HUNDRED.IND", "w", newline="") as out:
    out.write("1.2 1.0 0.8 90 100 90\r\n%d\r\n" % len(faces))
    for i, (h, k, l) in enumerate(faces):
        out.write("%d %d %d %f %d\r\n" % (h, k, l, 1.0 + 0.05 * (abs(h) + abs(k) + abs(l)), i % 16))
with open("APEX.IND", "w", newline="") as out:
    out.write("1 1 1 90 90 90\r\n100\r\n")
    for s in range(99):
        out.write("%.6f %.6f 1 1 %d\r\n" % (cos(2 * pi * s / 99), sin(2 * pi * s / 99), s % 16))
    out.write("0 0 -1 1 15\r\n")
