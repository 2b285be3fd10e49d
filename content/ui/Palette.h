#pragma once
// The interface's colours, one name each, for every screen content builds
// (the tower's panels, the shop, the promotion, the SDK's views, the +N of the
// effects): light labels over the tower, warm buttons, slate for the rest.
#include "engine/core/Color.h"

namespace content::palette {

// Text
inline constexpr kel::Color kInk = kel::Hex(0xffffff);        // labels and captions
inline constexpr kel::Color kShadowInk = kel::Hex(0x2b2d42);  // a caption on a light face
inline constexpr kel::Color kPlusInk = kel::Hex(0xf76f00);    // the +N before a colour set is painted (then its ball's)
inline constexpr kel::Color kMarkInk{0.2f, 0.2f, 0.2f, 1};    // the promotion's close mark

// Faces
inline constexpr kel::Color kButton = kel::Hex(0xef8354);      // the main buttons, every close and back control
inline constexpr kel::Color kMenuButton = kel::Hex(0x3d5a98);  // the home screen's round buttons
inline constexpr kel::Color kRevive = kel::Hex(0x06d6a0);      // the revive offer
inline constexpr kel::Color kBannerFace = kel::Hex(0x3a86ff);  // the stand-in SDK's banner
inline constexpr kel::Color kPlaceholder = kMenuButton;        // the promotion's picture until one arrives
inline constexpr kel::Color kCell = kel::Hex(0x6c7a9c);        // a cell of the shop
inline constexpr kel::Color kInUse = kel::Hex(0xffd166);       // the frame round the shop's ball in use

// Behind things
inline constexpr kel::Color kDim = kel::Hex(0x000000, 0.45f);           // under a panel over the play
inline constexpr kel::Color kPromotionDim = kel::Hex(0x000000, 0.6f);   // under the promotion's picture
inline constexpr kel::Color kShopBackdrop = kel::Hex(0x1f2437);
inline constexpr kel::Color kAdCover = kel::Hex(0x0b0d17);              // the stand-in SDK's full-screen views
inline constexpr kel::Color kOutline = kel::Hex(0x1a1a2e);              // round light labels over the tower
inline constexpr kel::Color kBarBack = kel::Hex(0x1a1a2e, 0.45f);       // the level's progress bar: its track
inline constexpr kel::Color kBarRim = kel::Hex(0xffffff, 0.55f);        // round the track, for the dark sets
inline constexpr kel::Color kBarFill = kel::Hex(0xffd166);

}  // namespace content::palette
