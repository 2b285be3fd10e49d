#pragma once
// Procedural meshes of the tower scene. Flat-shaded solids, normals per face,
// counter-clockwise triangles seen from outside.
//
// Piece space: pieces are laid by the world rotation Euler (90, 0, 30·k), which
// maps a piece-space point (x, y, z) to the world point (x, -z, y) before the
// ring's own turn. So the sector meshes are modelled in "flat" coordinates
// (x, height, z) — sector centred on the +X axis, angles growing from +X
// toward +Z — and stored as (x, z, -height). Position k then covers the world
// angles 30·k ± 15° of the ring's frame, with the top face at `top` above the
// ring's pivot.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace content {

// An annular sector slab: `sweepDegrees` wide around +X, between the radii,
// from `bottom` to `top` (flat heights). `segments` subdivide the arc of its
// hull; the drawn mesh takes `drawnSegments` when set (its walls and chamfers
// shade smoothly along the arc, so fewer segments keep the shade and only
// the outline's corners move). Its top edges are chamfered `bevel` wide at
// 45 degrees (0: sharp), so a rim catches the light apart from the top and
// the sides. A camera looking down never sees the bottom face, nor the inner
// wall where it lies inside the tower's pole: `bottomFace` and `innerWall`
// false leave them out of the drawn mesh (a loose piece that turns over
// needs them: SolidOf).
struct SectorShape {
    float innerRadius = 1.0f;
    float outerRadius = 2.4f;
    float sweepDegrees = 30.0f;
    float bottom = -0.35f;
    float top = 0.0f;
    int segments = 6;
    int drawnSegments = 0;
    float bevel = 0;
    bool bottomFace = true;
    bool innerWall = true;
};

// The slab of a piece, in piece space.
kel::MeshRef SectorMesh(const SectorShape& shape);
// A slab with `rows` × `columns` four-sided spikes of `spikeHeight` on its
// top face, in piece space.
kel::MeshRef SpikedSectorMesh(const SectorShape& shape, float spikeHeight, int rows, int columns);
// The closed twin of a sector mesh made above with faces left out (a smash's
// shards tumble and show every side); any other mesh is its own.
kel::MeshRef SolidOf(const kel::MeshRef& mesh);
// The corner points of a sector slab, in piece space, for its hull collider
// (spikes included when spikeHeight > 0, as their tips).
std::vector<glm::vec3> SectorHullPoints(const SectorShape& shape, float spikeHeight = 0, int rows = 0,
                                        int columns = 0);

// An upright cylinder on the Y axis, open at neither end.
kel::MeshRef CylinderMesh(float radius, float bottom, float top, int segments);
// The same cylinder drawn per pixel from one camera-facing quad (kel::Mesh's
// `cylinder`): round at any size, in two triangles; its own triangles, a
// few segments of it, are only its bounds.
kel::MeshRef RoundCylinderMesh(float radius, float bottom, float top);
// A UV sphere around the origin; few segments give a faceted gem.
kel::MeshRef SphereMesh(float radius, int segments, int rings);
// An axis-aligned box around the origin.
kel::MeshRef BoxMesh(glm::vec3 size);
// A regular octahedron with its tips on the axes at `radius`.
kel::MeshRef OctahedronMesh(float radius);

}  // namespace content
