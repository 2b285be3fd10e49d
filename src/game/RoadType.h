#pragma once
// What kind of floor a ring is.
//   Start  — all twelve pieces, placed by hand in a scene (never built)
//   End    — the level's last ring: closed, no deadly piece
//   Normal — a gap of one of five patterns, plus deadly pieces
//   Move   — a gap of patterns 1–3, deadly pieces and one swinging piece
enum class RoadType : int { Start = 0, End = 1, Normal = 2, Move = 3 };
