#!/usr/bin/env python3
"""Writes the blade skins of the shop: low-poly meshes, their materials and one prefab per skin.

Each skin is a model that sits under the strip head's skin container, whose origin is the place
of the head's blade: x runs across the strip (the blade is about 0.6 wide), y is the blade's thin
side and z points forward, so the cutting edge faces +z. The meshes are flat shaded (every
triangle has its own three vertices) and coloured through their materials; a few parts carry
vertex colours (wood grain, the prism's teeth, gem facets). Run from the repository root after
changing a design: `python3 tools/skins/make_skins.py`.

Output (all under assets/shop/skins/):
  meshes/<skin>.json      vertex streams and one index list per material
  materials/<skin>_<part>.json
  <skin>.json             the skin prefab: the model and its trail (the template, recoloured)
and the shop's skin list assets/shop/skins.json (ids in the order of SKINS below).
"""
import json
import math
import os
import random

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "assets", "shop", "skins")
ASSET_DIR = "shop/skins"
# The trail every skin flies with; each skin's copy changes only its colours.
TRAIL_TEMPLATE = "shop/skin_trail.json"

WHITE = (1.0, 1.0, 1.0, 1.0)


# ----------------------------------------------------------------------------------------------
# Vector helpers


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def length(a):
    return math.sqrt(dot(a, a))


def centroid(points):
    n = float(len(points))
    return (sum(p[0] for p in points) / n, sum(p[1] for p in points) / n, sum(p[2] for p in points) / n)


def mix(c0, c1, t):
    return tuple(c0[i] + (c1[i] - c0[i]) * t for i in range(4))


def tint(c, f):
    return (min(1.0, c[0] * f), min(1.0, c[1] * f), min(1.0, c[2] * f), c[3])


def hsv(h, s, v):
    h = (h % 1.0) * 6.0
    i = int(h)
    f = h - i
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]
    return (r, g, b, 1.0)


# ----------------------------------------------------------------------------------------------
# Mesh building


class MeshBuilder:
    """Flat-shaded triangles sorted into sub-meshes, one per material slot."""

    def __init__(self, slots):
        self.slots = slots
        self.vertices = []
        self.normals = []
        self.colors = []
        self.sub_meshes = [[] for _ in range(slots)]

    def triangle(self, slot, a, b, c, color=WHITE, outward=None):
        """One triangle; when `outward` (a point inside the solid) is given, the winding is turned
        so that the face looks away from it. Triangles without area are dropped."""
        n = cross(sub(b, a), sub(c, a))
        area = length(n)
        if area < 1e-9:
            return
        n = scale(n, 1.0 / area)
        if outward is not None and dot(n, sub(centroid([a, b, c]), outward)) < 0:
            b, c = c, b
            n = scale(n, -1.0)
        base = len(self.vertices)
        for p in (a, b, c):
            self.vertices.append(p)
            self.normals.append(n)
            self.colors.append(color)
        self.sub_meshes[slot].extend([base, base + 1, base + 2])

    def quad(self, slot, a, b, c, d, color=WHITE, outward=None):
        self.triangle(slot, a, b, c, color, outward)
        self.triangle(slot, a, c, d, color, outward)

    def polygon(self, slot, points, color=WHITE, outward=None):
        """A convex polygon as a fan around its centroid (so a degenerate corner costs nothing)."""
        mid = centroid(points)
        for i in range(len(points)):
            self.triangle(slot, mid, points[i], points[(i + 1) % len(points)], color, outward)

    def to_json(self):
        r = lambda v: [round(x, 5) for x in v]
        return {
            "vertices": [r(v) for v in self.vertices],
            "normals": [r(v) for v in self.normals],
            "colors": [r(c) for c in self.colors],
            "subMeshes": self.sub_meshes,
        }


def loft(mesh, slot, stations, color=WHITE, colors=None, caps=True, facets=None):
    """Joins cross-sections laid along x. Each station is (x, [(z, y), ...]) with the same number
    of points, going round the section. `colors`, if given, picks a colour per band between
    stations (a function of the band index); `facets`, if given, one per face (a function of the
    band and the face's index round the section). Both ends are closed unless `caps` is false."""
    for s in range(len(stations) - 1):
        x0, ring0 = stations[s]
        x1, ring1 = stations[s + 1]
        p0 = [(x0, y, z) for z, y in ring0]
        p1 = [(x1, y, z) for z, y in ring1]
        inside = centroid(p0 + p1)
        band = colors(s) if colors else color
        n = len(p0)
        for i in range(n):
            j = (i + 1) % n
            mesh.quad(slot, p0[i], p0[j], p1[j], p1[i], facets(s, i) if facets else band, inside)
    if caps:
        for s, step in ((0, 1.0), (len(stations) - 1, -1.0)):
            x, ring = stations[s]
            pts = [(x, y, z) for z, y in ring]
            inside = add(centroid(pts), (step, 0.0, 0.0))
            band = colors(max(0, s - 1)) if colors else color
            mesh.polygon(slot, pts, band, inside)


def box(mesh, slot, center, size, color=WHITE):
    cx, cy, cz = center
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    c = [(cx + sx * hx, cy + sy * hy, cz + sz * hz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    faces = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    for f in faces:
        mesh.quad(slot, c[f[0]], c[f[1]], c[f[2]], c[f[3]], color, center)


def prism_x(mesh, slot, x0, x1, center_zy, radius, sides, color=WHITE, phase=0.0, caps=True, colors=None,
            flat=1.0):
    """A regular prism along x: `sides` faces round the axis through (z, y) = center_zy, squashed
    to `flat` of its height."""
    cz, cy = center_zy
    ring = [(cz + radius * math.cos(phase + 2 * math.pi * k / sides),
             cy + flat * radius * math.sin(phase + 2 * math.pi * k / sides)) for k in range(sides)]
    loft(mesh, slot, [(x0, ring), (x1, ring)], color, colors, caps)


def bipyramid(mesh, slot, base_center, axis, radius, front, back, sides, color_fn, twist=0.0):
    """A crystal: a ring of `sides` corners round base_center, across the unit `axis`, joined to a
    point `front` ahead and a point `back` behind it. color_fn(face index) colours each face."""
    up = (0.0, 1.0, 0.0) if abs(axis[1]) < 0.9 else (1.0, 0.0, 0.0)
    u = cross(axis, up)
    u = scale(u, 1.0 / length(u))
    v = cross(axis, u)
    ring = []
    for k in range(sides):
        a = twist + 2 * math.pi * k / sides
        ring.append(add(base_center, add(scale(u, radius * math.cos(a)), scale(v, radius * math.sin(a)))))
    tip = add(base_center, scale(axis, front))
    tail = add(base_center, scale(axis, -back))
    for k in range(sides):
        a, b = ring[k], ring[(k + 1) % sides]
        mesh.triangle(slot, a, b, tip, color_fn(k), base_center)
        mesh.triangle(slot, b, a, tail, color_fn(k + sides), base_center)


def octahedron(mesh, slot, center, r, height, color_fn):
    bipyramid(mesh, slot, center, (0.0, 1.0, 0.0), r, height, height, 4, color_fn, math.pi / 4)


# ----------------------------------------------------------------------------------------------
# Cross-sections (z forward, y up)


def wedge(zb, zr, ze, t, edge_t=0.0):
    """Single-edged blade section: a flat back of half-thickness t out to the ridge at zr, then
    the bevel down to the edge at ze."""
    return [(zb, t), (zr, t), (ze, edge_t), (ze, -edge_t), (zr, -t), (zb, -t)]


def body(zb, zr, t):
    return [(zb, t), (zr, t), (zr, -t), (zb, -t)]


def bevel(zr, ze, t):
    return [(zr, t), (ze, 0.0), (zr, -t)]


def point(z, y=0.0, n=6):
    return [(z, y)] * n


# ----------------------------------------------------------------------------------------------
# The skins


Y0 = 0.004  # height of the blade's mid-plane on the head


def raise_y(stations, dy=Y0):
    return [(x, [(z, y + dy) for z, y in ring]) for x, ring in stations]


def katana():
    """Classic steel: a straight single edge with a slanted tip, a black guard and a wrapped grip."""
    m = MeshBuilder(4)  # steel, edge, guard, grip
    t = 0.011
    xs = [-0.285, -0.1, 0.1, 0.225, 0.265, 0.3]
    zb, zr, ze = 0.045, 0.092, 0.128
    blade, edge = [], []
    for x in xs:
        if x <= 0.225:
            b, r, e, tt = zb, zr, ze, t
        elif x < 0.3:
            k = (x - 0.225) / 0.075
            b, e = zb + 0.004 * k, ze - 0.055 * k * k - 0.02 * k
            r, tt = b + (e - b) * 0.55, t * (1 - 0.55 * k)
        else:
            b = r = e = zb + 0.012
            tt = 0.0
        blade.append((x, body(b, r, tt)))
        edge.append((x, bevel(r, e, tt)))
    loft(m, 0, raise_y(blade))
    loft(m, 1, raise_y(edge))
    # Guard: an octagonal disc round the blade's root; collar in the edge's bright steel.
    prism_x(m, 2, -0.305, -0.289, (0.086, Y0), 0.062, 8, phase=math.pi / 8, flat=0.6)
    prism_x(m, 1, -0.289, -0.272, (0.086, Y0), 0.03, 6, phase=math.pi / 6)
    # Grip: navy wrap with pale diamonds (alternating bands).
    wrap = lambda s: (0.13, 0.14, 0.3, 1) if s % 2 == 0 else (0.85, 0.82, 0.72, 1)
    xs_grip = [-0.305 - 0.012 * i for i in range(6)]
    stations = []
    for i, x in enumerate(reversed(xs_grip)):
        stations.append((x, [(0.086 + 0.026 * math.cos(a), Y0 + 0.016 * math.sin(a))
                             for a in [math.pi / 6 + k * math.pi / 3 for k in range(6)]]))
    loft(m, 3, stations, colors=wrap)
    return m


def golden_wave():
    """Gold: a broad blade whose edge runs in waves, pointed at both ends, a sapphire at its heart."""
    m = MeshBuilder(3)  # gold, pale edge, gem
    n = 25
    t0 = 0.014
    blade, edge = [], []
    for i in range(n):
        x = -0.3 + 0.6 * i / (n - 1)
        u = abs(x) / 0.3
        taper = math.cos(u * math.pi / 2) ** 0.6 if u < 1 else 0.0
        zb = 0.035 + 0.045 * (1 - taper)
        wave = 0.016 * math.sin(2 * math.pi * x / 0.1) * taper
        ze = 0.08 + (0.058 + wave) * taper
        zr = zb + (ze - zb) * 0.62
        tt = t0 * taper
        blade.append((x, body(zb, zr, tt)))
        edge.append((x, bevel(zr, ze, tt)))
    loft(m, 0, raise_y(blade))
    loft(m, 1, raise_y(edge))
    gem = lambda k: (0.25, 0.5, 1.0, 1) if k % 2 == 0 else (0.5, 0.75, 1.0, 1)
    octahedron(m, 2, (0.0, Y0, 0.06), 0.02, 0.02, gem)
    octahedron(m, 2, (-0.16, Y0, 0.058), 0.011, 0.016, gem)
    octahedron(m, 2, (0.16, Y0, 0.058), 0.011, 0.016, gem)
    return m


def ruby():
    """Ruby: a double-edged faceted gem, widest in the middle and pointed at both ends."""
    m = MeshBuilder(2)  # ruby, gold inlay
    rng = random.Random(7)
    profile = [(-0.31, 0.0), (-0.22, 0.036), (-0.11, 0.055), (0.0, 0.065), (0.11, 0.055), (0.22, 0.036),
               (0.31, 0.0)]
    zc = 0.085
    stations = []
    for x, d in profile:
        t = 0.004 + d * 0.34 if d > 0 else 0.0
        stations.append((x, [(zc - d, 0.0), (zc - d * 0.45, t), (zc + d * 0.45, t), (zc + d, 0.0),
                             (zc + d * 0.45, -t), (zc - d * 0.45, -t)]))
    base = (0.92, 0.1, 0.2, 1)
    # Every facet its own shade, so that the gem sparkles as it turns.
    shades = {}

    def facet(band, face):
        if (band, face) not in shades:
            shades[(band, face)] = tint(base, rng.uniform(0.72, 1.15))
        return shades[(band, face)]

    loft(m, 0, raise_y(stations), facets=facet)
    # A gold inlay runs down the middle of both faces.
    for side in (1, -1):
        inlay = []
        for x, d in profile[1:-1]:
            top = side * (0.004 + d * 0.34)
            inlay.append((x, [(zc - 0.006, top + side * 0.0012), (zc + 0.006, top + side * 0.0012),
                              (zc + 0.006, top - side * 0.002), (zc - 0.006, top - side * 0.002)]))
        loft(m, 1, raise_y(inlay))
    return m


def jade_scimitar():
    """Jade: a curved scimitar that widens toward its tip, with a gold cross-guard."""
    m = MeshBuilder(3)  # jade, pale edge, gold guard
    n = 16
    blade, edge = [], []
    for i in range(n):
        x = -0.29 + 0.6 * i / (n - 1)
        u = (x + 0.29) / 0.6
        back = 0.035 + 0.05 * u * u
        if u < 0.82:
            width = 0.055 + 0.035 * u
            tt = 0.012
        else:
            k = min(1.0, (u - 0.82) / 0.18)
            width = (0.055 + 0.035 * 0.82) * (1 - k) ** 0.8
            back = back + 0.02 * k
            tt = 0.012 * (1 - k)
        ze = back + width
        zr = back + width * 0.6
        blade.append((x, body(back, zr, tt)))
        edge.append((x, bevel(zr, ze, tt)))
    loft(m, 0, raise_y(blade))
    loft(m, 1, raise_y(edge))
    box(m, 2, (-0.3, Y0, 0.062), (0.022, 0.032, 0.15))
    octahedron(m, 2, (-0.3, Y0, 0.142), 0.014, 0.014, lambda k: WHITE)
    octahedron(m, 2, (-0.3, Y0, -0.018), 0.014, 0.014, lambda k: WHITE)
    prism_x(m, 2, -0.36, -0.311, (0.062, Y0), 0.017, 6, phase=math.pi / 6)
    return m


def ice_shard():
    """Ice: a frozen bar bristling with crystals of every length, leaning this way and that."""
    m = MeshBuilder(2)  # crystal, frosted core
    rng = random.Random(11)
    pale = (0.36, 0.78, 1.0, 1)
    prism_x(m, 1, -0.28, 0.28, (0.05, Y0), 0.018, 6, phase=0.0)
    count = 9
    for i in range(count):
        x = -0.25 + 0.5 * i / (count - 1) + rng.uniform(-0.012, 0.012)
        lean = rng.uniform(-0.35, 0.35) + (x / 0.3) * 0.25
        axis = (math.sin(lean), rng.uniform(-0.05, 0.05), math.cos(lean))
        axis = scale(axis, 1.0 / length(axis))
        length_front = 0.05 + 0.05 * rng.random() + (0.02 if i % 2 == 0 else 0.0)
        radius = 0.017 + 0.008 * rng.random()
        shades = [mix(pale, (0.9, 0.97, 1.0, 1), rng.uniform(0.0, 0.65)) for _ in range(12)]
        bipyramid(m, 0, (x, Y0, 0.06), axis, radius, length_front, 0.03, 6, lambda k: shades[k],
                  twist=rng.uniform(0, 1))
    # Two small shards at the ends, pointing out sideways.
    for side in (-1, 1):
        axis = (side * 0.94, 0.0, 0.34)
        axis = scale(axis, 1.0 / length(axis))
        bipyramid(m, 0, (side * 0.27, Y0, 0.05), axis, 0.016, 0.05, 0.015, 5, lambda k: pale)
    return m


def obsidian():
    """Obsidian: a black glassy blade with a glowing serrated edge and lava cracks."""
    m = MeshBuilder(2)  # obsidian, lava
    t = 0.013
    teeth = 13
    blade, edge = [], []
    xs = []
    for i in range(teeth * 2 + 1):
        xs.append(-0.27 + 0.54 * i / (teeth * 2))
    zb, zr = 0.04, 0.092
    blade.append((-0.3, body(zb + 0.03, zr, t * 0.6)))
    for i, x in enumerate(xs):
        blade.append((x, body(zb, zr, t)))
        ze = 0.134 if i % 2 == 1 else 0.11
        edge.append((x, bevel(zr, ze, t)))
    blade.append((0.3, body(zb + 0.03, zr, t * 0.6)))
    loft(m, 0, raise_y(blade))
    loft(m, 1, raise_y(edge))
    # Chisel ends of the edge.
    loft(m, 1, raise_y([(-0.3, bevel(zr, zr + 0.001, t * 0.6)), (xs[0], bevel(zr, 0.11, t))]))
    loft(m, 1, raise_y([(xs[-1], bevel(zr, 0.11, t)), (0.3, bevel(zr, zr + 0.001, t * 0.6))]))
    # A seam of lava along the back and along both faces near it, so that the glow shows from
    # behind too.
    m.quad(1, (-0.27, Y0 - 0.007, zb - 0.0015), (0.27, Y0 - 0.007, zb - 0.0015), (0.27, Y0 + 0.007, zb - 0.0015),
           (-0.27, Y0 + 0.007, zb - 0.0015), WHITE, (0.0, Y0, zb + 0.01))
    for side in (1, -1):
        y = Y0 + side * (t + 0.0015)
        m.quad(1, (-0.27, y, zb + 0.004), (0.27, y, zb + 0.004), (0.27, y, zb + 0.011), (-0.27, y, zb + 0.011), WHITE,
               (0.0, Y0, zb + 0.007))
    # Cracks: thin glowing zigzags standing just proud of both faces.
    rng = random.Random(5)
    for start in (-0.22, -0.05, 0.13):
        x, z = start, zb + 0.006
        for _ in range(4):
            nx, nz = x + rng.uniform(0.015, 0.035), min(zr - 0.004, z + rng.uniform(0.008, 0.016))
            for side in (1, -1):
                y = Y0 + side * (t + 0.0015)
                a, b = (x, y, z), (nx, y, nz)
                d = sub(b, a)
                w = scale((-d[2], 0.0, d[0]), 0.0035 / max(1e-6, length(d)))
                inner = (x, Y0, z)
                m.quad(1, sub(a, w), add(a, w), add(b, w), sub(b, w), WHITE, inner)
            x, z = nx, nz
    return m


def plasma():
    """Plasma: a glowing tube of light between two metal emitters, wrapped in a soft halo."""
    m = MeshBuilder(4)  # core, halo, emitter metal, emitter ring
    zc = 0.085
    prism_x(m, 0, -0.25, 0.25, (zc, Y0), 0.02, 8)
    # The halo: a wider, translucent tube whose ends are rounded off.
    halo = []
    for i, x in enumerate([-0.275, -0.262, -0.25, 0.25, 0.262, 0.275]):
        r = [0.018, 0.033, 0.04, 0.04, 0.033, 0.018][i]
        halo.append((x, [(zc + r * math.cos(a), Y0 + r * math.sin(a)) for a in
                         [2 * math.pi * k / 10 for k in range(10)]]))
    loft(m, 1, halo)
    for side in (-1, 1):
        x0 = side * 0.255
        x1 = side * 0.31
        prism_x(m, 2, min(x0, x1), max(x0, x1), (zc, Y0), 0.032, 8, phase=math.pi / 8)
        xr = side * 0.283
        prism_x(m, 3, xr - 0.006, xr + 0.006, (zc, Y0), 0.036, 8, phase=math.pi / 8)
        # A little fin on the back of each emitter.
        box(m, 2, (side * 0.29, Y0, zc - 0.04), (0.03, 0.012, 0.03))
    return m


def bokken():
    """Wood: a chunky rounded practice blade in warm oak grain, with a red cord wrap at one end."""
    m = MeshBuilder(2)  # wood, cord
    light, dark = (0.86, 0.6, 0.34, 1), (0.66, 0.42, 0.22, 1)
    rng = random.Random(3)
    xs = [-0.29, -0.275, -0.25] + [-0.22 + 0.44 * i / 14 for i in range(15)] + [0.25, 0.275, 0.295]
    stations = []
    for x in xs:
        end = max(0.0, (abs(x) - 0.235) / 0.065)
        shrink = math.sqrt(max(0.0, 1 - end * end)) if end < 1 else 0.0
        zc = 0.083
        d = 0.045 * max(shrink, 0.18)
        t = 0.02 * max(shrink, 0.25)
        # A lens-shaped section: round back, thinner front.
        ring = [(zc - d, 0.0), (zc - d * 0.75, t * 0.75), (zc - d * 0.1, t), (zc + d * 0.55, t * 0.6),
                (zc + d, 0.0), (zc + d * 0.55, -t * 0.6), (zc - d * 0.1, -t), (zc - d * 0.75, -t * 0.75)]
        stations.append((x, ring))
    grain = [mix(light, dark, rng.random() * 0.9) for _ in range(len(xs))]
    loft(m, 0, raise_y(stations), colors=lambda s: grain[s])
    # Cord: a red wrap round the grip end with a knot.
    prism_x(m, 1, -0.24, -0.17, (0.083, Y0), 0.033, 8, phase=math.pi / 8,
            colors=lambda s: (0.85, 0.12, 0.12, 1))
    prism_x(m, 1, -0.21, -0.2, (0.083, Y0), 0.037, 8, phase=math.pi / 8)
    octahedron(m, 1, (-0.205, Y0 + 0.01, 0.083 - 0.04), 0.012, 0.012, lambda k: WHITE)
    return m


def prism():
    """Prism: big saw teeth along a white spine, every tooth a colour of the rainbow."""
    m = MeshBuilder(2)  # teeth, spine
    teeth = 7
    t = 0.012
    # The spine carries the same colours, tooth by tooth, so that the rainbow also shows from
    # behind, where the game's camera mostly sees the blade from.
    ring = [(0.05 + 0.02 * math.cos(2 * math.pi * k / 6), Y0 + 0.02 * math.sin(2 * math.pi * k / 6))
            for k in range(6)]
    xs = [-0.3] + [-0.28 + 0.56 * i / teeth for i in range(1, teeth)] + [0.3]
    loft(m, 1, [(x, ring) for x in xs], colors=lambda s: hsv(s / teeth, 0.55, 1.0))
    for i in range(teeth):
        x0 = -0.28 + 0.56 * i / teeth
        x1 = -0.28 + 0.56 * (i + 1) / teeth
        xm = (x0 + x1) / 2 + (x1 - x0) * 0.18
        c = hsv(i / teeth, 0.85, 1.0)
        zb, zv, zt = 0.05, 0.085, 0.148
        # A tooth: a wedge from the spine out to a forward point, swept a little toward +x.
        stations = [(x0, [(zb, t), (zv, t), (zv, -t), (zb, -t)]), (xm, [(zb, t), (zt, 0.001), (zt, -0.001),
                                                                         (zb, -t)]),
                    (x1, [(zb, t), (zv, t), (zv, -t), (zb, -t)])]
        loft(m, 0, raise_y(stations), color=c)
    return m


# ----------------------------------------------------------------------------------------------
# Skins: mesh, materials per sub-mesh slot, trail colours.


def lit(color, emission=None, shader="builtin:lit"):
    m = {"shader": shader, "color": list(color)}
    if emission:
        m["colors"] = {"_EmissionColor": list(emission) + [1]}
    return m


SKINS = [
    {
        "id": "katana", "tag": "Common", "name": "Katana", "build": katana,
        "materials": [("steel", lit([0.5, 0.56, 0.66, 1], [0.04, 0.05, 0.07])),
                      ("edge", lit([0.9, 0.95, 1.0, 1], [0.3, 0.34, 0.4])),
                      ("guard", lit([0.12, 0.11, 0.13, 1], [0.02, 0.02, 0.03])),
                      ("grip", lit([1, 1, 1, 1]))],
        "trail": [[1, 1, 1], [0.82, 0.9, 1.0]],
    },
    {
        "id": "golden_wave", "tag": "Rare", "name": "Golden Wave", "build": golden_wave,
        "materials": [("gold", lit([1.0, 0.68, 0.1, 1], [0.12, 0.06, 0.0])),
                      ("edge", lit([1.0, 0.9, 0.55, 1], [0.22, 0.16, 0.04])),
                      ("gem", lit([1, 1, 1, 1], [0.05, 0.12, 0.35]))],
        "trail": [[1.0, 0.95, 0.55], [1.0, 0.62, 0.08]],
    },
    {
        "id": "ruby", "tag": "Rare", "name": "Ruby", "build": ruby,
        "materials": [("gem", lit([1, 1, 1, 1], [0.12, 0.0, 0.02])),
                      ("inlay", lit([1.0, 0.78, 0.25, 1], [0.3, 0.18, 0.02]))],
        "trail": [[1.0, 0.45, 0.5], [0.85, 0.04, 0.18]],
    },
    {
        "id": "jade_scimitar", "tag": "Common", "name": "Jade Scimitar", "build": jade_scimitar,
        "materials": [("jade", lit([0.1, 0.72, 0.42, 1], [0.01, 0.08, 0.04])),
                      ("edge", lit([0.72, 1.0, 0.86, 1], [0.25, 0.45, 0.32])),
                      ("guard", lit([1.0, 0.76, 0.2, 1], [0.28, 0.16, 0.0]))],
        "trail": [[0.7, 1.0, 0.82], [0.1, 0.72, 0.42]],
    },
    {
        "id": "ice_shard", "tag": "Rare", "name": "Ice Shard", "build": ice_shard,
        "materials": [("crystal", lit([1, 1, 1, 1], [0.05, 0.16, 0.28])),
                      ("core", lit([0.3, 0.62, 0.95, 1], [0.04, 0.12, 0.26]))],
        "trail": [[0.9, 1.0, 1.0], [0.35, 0.82, 1.0]],
    },
    {
        "id": "obsidian", "tag": "Rare", "name": "Obsidian", "build": obsidian,
        "materials": [("glass", lit([0.13, 0.11, 0.17, 1], [0.02, 0.01, 0.04])),
                      ("lava", lit([1.0, 0.3, 0.04, 1], [0.7, 0.16, 0.0]))],
        "trail": [[1.0, 0.72, 0.2], [1.0, 0.22, 0.02]],
    },
    {
        "id": "plasma", "tag": "Rare", "name": "Plasma", "build": plasma,
        "materials": [("core", lit([1.0, 0.6, 0.95, 1], [0.6, 0.2, 0.55])),
                      ("halo", lit([0.95, 0.15, 0.8, 0.42], [0.45, 0.0, 0.4], shader="builtin:transparent")),
                      ("metal", lit([0.24, 0.25, 0.3, 1], [0.03, 0.03, 0.05])),
                      ("ring", lit([0.3, 1.0, 1.0, 1], [0.2, 0.85, 0.9]))],
        "trail": [[1.0, 0.55, 1.0], [0.55, 0.2, 1.0]],
    },
    {
        "id": "bokken", "tag": "Common", "name": "Oak Bokken", "build": bokken,
        "materials": [("wood", lit([1, 1, 1, 1], [0.04, 0.02, 0.0])),
                      ("cord", lit([1, 1, 1, 1], [0.08, 0.0, 0.0]))],
        "trail": [[1.0, 0.95, 0.82], [0.86, 0.68, 0.45]],
    },
    {
        "id": "prism", "tag": "Rare", "name": "Prism", "build": prism,
        "materials": [("teeth", lit([1, 1, 1, 1], [0.12, 0.12, 0.12])),
                      ("spine", lit([1, 1, 1, 1], [0.1, 0.1, 0.1]))],
        "trail": [[1.0, 0.3, 0.3], [1.0, 0.85, 0.2], [0.3, 1.0, 0.45], [0.3, 0.6, 1.0], [0.75, 0.35, 1.0]],
    },
]


def trail_gradient(colors):
    keys = []
    for i, c in enumerate(colors):
        keys.append({"color": list(c) + [1], "time": round(i / (len(colors) - 1), 4)})
    return {"colorKeys": keys, "alphaKeys": [{"alpha": 0.6, "time": 0}, {"alpha": 0, "time": 1}]}


def pretty(value, indent=0):
    """JSON with one member per line, but lists of plain values and small records on one line."""
    pad = "  " * indent
    if isinstance(value, dict):
        flat = json.dumps(value, separators=(", ", ": "))
        if len(flat) <= 72 and not any(isinstance(v, (dict, list)) and v for v in value.values()) or \
                len(flat) <= 60:
            return "{ " + flat[1:-1] + " }" if value else "{}"
        inner = ",\n".join("%s  %s: %s" % (pad, json.dumps(k), pretty(v, indent + 1)) for k, v in value.items())
        return "{\n" + inner + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value) or len(json.dumps(value)) <= 60:
            return json.dumps(value, separators=(", ", ": "))
        inner = ",\n".join(pad + "  " + pretty(v, indent + 1) for v in value)
        return "[\n" + inner + "\n" + pad + "]"
    return json.dumps(value)


def write_json(path, data, compact=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(json.dumps(data, separators=(",", ":")) if compact else pretty(data))
        f.write("\n")


def main():
    items = []
    for index, skin in enumerate(SKINS):
        mesh = skin["build"]()
        assert len(skin["materials"]) == mesh.slots, skin["id"]
        for slot, tris in enumerate(mesh.sub_meshes):
            assert tris, "%s: material slot %d has no triangles" % (skin["id"], slot)
        mesh_path = "%s/meshes/%s.json" % (ASSET_DIR, skin["id"])
        write_json(os.path.join(ROOT, "assets", mesh_path), mesh.to_json(), compact=True)
        materials = []
        for part, material in skin["materials"]:
            material_path = "%s/materials/%s_%s.json" % (ASSET_DIR, skin["id"], part)
            write_json(os.path.join(ROOT, "assets", material_path), material)
            materials.append({"asset": material_path})
        prefab = {
            "name": "Skin_" + "".join(w.capitalize() for w in skin["id"].split("_")),
            "components": [
                {"type": "MeshFilter", "mesh": {"asset": mesh_path}},
                {"type": "MeshRenderer", "materials": materials, "castShadows": False, "receiveShadows": False},
            ],
            "children": [
                {"prefab": TRAIL_TEMPLATE, "overrides": {"TrailRenderer.colorGradient": trail_gradient(skin["trail"])}},
            ],
        }
        prefab_path = "%s/%s.json" % (ASSET_DIR, skin["id"])
        write_json(os.path.join(ROOT, "assets", prefab_path), prefab)
        items.append({
            "name": skin["name"],
            "id": index,
            "tags": [skin["tag"]],
            "icon": "shop/skin_icons.json#" + skin["id"],
            "preview3D": prefab_path,
            "baseValue": 1 if index == 0 else 0,
            "maxValue": 1,
            "enable": True,
        })
        print("%-14s %4d triangles, %d materials" % (skin["id"], len(mesh.vertices) // 3, len(materials)))
    # The shop's skin list: ids in this order; the first skin is owned from the first launch.
    write_json(os.path.join(ROOT, "assets", "shop", "skins.json"), {"id": 0, "items": items})


if __name__ == "__main__":
    main()
