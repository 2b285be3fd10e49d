#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/SceneQuery.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"

namespace kel {

namespace {

// Maps a rect's local space to canvas space: canvas = origin + scale * local.
struct Mapping {
    glm::vec2 origin{0, 0};
    glm::vec2 scale{1, 1};
    glm::vec2 Apply(glm::vec2 p) const { return origin + scale * p; }
    Rect Apply(const Rect& r) const {
        glm::vec2 a = Apply(r.Min()), b = Apply(r.Max());
        return Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
    }
};

std::vector<RectTransform*> GridCells(const SceneObject& obj) {
    std::vector<RectTransform*> cells;
    for (auto& child : obj.Children())
        if (child->ActiveSelf())
            if (RectTransform* rt = RectOf(*child)) cells.push_back(rt);
    return cells;
}

void ArrangeGrid(const GridLayout& grid, const SceneObject& obj, glm::vec2 area) {
    auto cells = GridCells(obj);
    if (cells.empty()) return;
    int columns = std::max(grid.columns, 1);
    int n = static_cast<int>(cells.size());
    int usedColumns = std::min(columns, n);
    int rows = (n + columns - 1) / columns;
    glm::vec2 step = grid.cellSize + grid.spacing;
    glm::vec2 block{usedColumns * step.x - grid.spacing.x, rows * step.y - grid.spacing.y};
    glm::vec2 free = area - grid.padding - block;
    glm::vec2 start = grid.padding + free * glm::vec2(AlignmentX(grid.childAlignment), AlignmentY(grid.childAlignment));
    for (int i = 0; i < n; ++i) {
        RectTransform& cell = *cells[i];
        glm::vec2 fromTopLeft = start + glm::vec2(i % columns, i / columns) * step;
        cell.SetAnchors({0, 1}, {0, 1});
        cell.SetSizeDelta(grid.cellSize);
        cell.SetAnchoredPosition({fromTopLeft.x + cell.Pivot().x * grid.cellSize.x,
                                  -(fromTopLeft.y + (1 - cell.Pivot().y) * grid.cellSize.y)});
    }
}

}  // namespace

struct CanvasLayout {
    float scaleFactor;
    float screenHeight;
    Canvas* canvas = nullptr;
    bool collecting = true;  // a whole layout: the canvas's lists are rebuilt
    std::size_t rectsBelow = 0;  // a whole layout's rects, inactive ones too
    // Under an inactive object nothing is kept for patching: showing it again
    // changes the subtree's version, which lays the canvas out whole.
    bool activeBranch = true;

    // The canvas's scaler is looked up again only once its object's tree changed.
    static float ScaleOf(Canvas& c, glm::vec2 screenSize) {
        if (!c.scalerKnown_ || c.scalerFor_ != c.Object().SubtreeVersion()) {
            c.scaler_ = c.Object().GetComponent<CanvasScaler>();
            c.scalerFor_ = c.Object().SubtreeVersion();
            c.scalerKnown_ = true;
        }
        float s = c.scaler_ ? c.scaler_->ScaleFor(screenSize) : 1.0f;
        return s > 0 ? s : 1.0f;
    }

    Rect ToScreen(const Rect& c) const {
        return {c.x * scaleFactor, screenHeight - (c.y + c.height) * scaleFactor, c.width * scaleFactor,
                c.height * scaleFactor};
    }

    void Store(RectTransform& rt, const Rect& canvasRect) const {
        rt.canvasRect_ = canvasRect;
        rt.screenRect_ = ToScreen(canvasRect);
    }

    // Whether the last layout of `c` can be patched instead of redone: the
    // same screen, scale, tree and grid settings.
    bool CanPatch(const Canvas& c, glm::vec2 screenSize) const {
        if (!c.laid_ || c.laidScreen_ != screenSize || c.scaleFactor_ != scaleFactor ||
            c.laidStructure_ != c.Object().SubtreeVersion())
            return false;
        for (const GridLayout* g : c.grids_)
            if (!(g->laidFrom_ == g->InputsNow())) return false;
        return true;
    }

    // Lays out again, from where they sit, the rects whose own inputs changed
    // (and their subtrees). False when a changed one is a grid's cell: the
    // grid places it, so the whole canvas goes again. The list is in layout
    // order, each subtree in one run: one laid out again is done whole, and
    // when no rect was set anywhere, one under which no transform moved is
    // passed over whole.
    bool Patch(Canvas& c) {
        const bool edited = c.laidEdits_ != RectTransform::EditCount();
        for (std::size_t i = 0; i < c.rects_.size();) {
            RectTransform* rt = c.rects_[i];
            if (!rt->LaidAsNow()) {
                if (rt->gridCell_) return false;
                PlaceRect(rt->Object(), rt, rt->laidArea_, Mapping{rt->laidOrigin_, rt->laidScale_}, false);
                i = rt->subtreeEnd_;
            } else if (!edited && rt->laidPosesBelow_ == rt->Object().PosesBelowVersion()) {
                i = rt->subtreeEnd_;
            } else {
                ++i;
            }
        }
        return true;
    }

    void Root(Canvas& c, glm::vec2 screenSize) {
        canvas = &c;
        if (CanPatch(c, screenSize)) {
            // No transform below moved and no rect anywhere was changed: all stands.
            if (c.laidPoses_ == c.Object().PosesBelowVersion() && c.laidEdits_ == RectTransform::EditCount()) return;
            collecting = false;
            if (Patch(c)) return Laid(c);
        }
        collecting = true;
        rectsBelow = 0;
        c.rects_.clear();
        c.grids_.clear();
        c.scaleFactor_ = scaleFactor;
        c.size_ = screenSize / scaleFactor;
        Rect whole{0, 0, c.size_.x, c.size_.y};
        activeBranch = c.Object().ActiveInHierarchy();
        if (RectTransform* rt = RectOf(c.Object())) Store(*rt, whole);
        Children(c.Object(), whole, Mapping{});
        // Room for every rect, so a panel shown later does not grow the list.
        c.rects_.reserve(rectsBelow);
        c.laid_ = true;
        c.laidScreen_ = screenSize;
        c.laidStructure_ = c.Object().SubtreeVersion();
        Laid(c);
    }

    // What a later layout compares to know that nothing changed since.
    static void Laid(Canvas& c) {
        c.laidPoses_ = c.Object().PosesBelowVersion();
        c.laidEdits_ = RectTransform::EditCount();
    }

    void Children(const SceneObject& obj, const Rect& area, const Mapping& toCanvas) {
        Children(obj, obj.GetComponent<GridLayout>(), area, toCanvas);
    }

    void Children(const SceneObject& obj, GridLayout* grid, const Rect& area, const Mapping& toCanvas) {
        if (grid) {
            ArrangeGrid(*grid, obj, area.Size());
            grid->laidFrom_ = grid->InputsNow();
            if (collecting) canvas->grids_.push_back(grid);
        }
        for (auto& child : obj.Children()) Node(*child, area, toCanvas, grid != nullptr);
    }

    void Node(SceneObject& obj, const Rect& parent, const Mapping& parentToCanvas, bool inGrid) {
        bool outer = activeBranch;
        activeBranch = outer && obj.ActiveSelf();
        Place(obj, parent, parentToCanvas, inGrid);
        activeBranch = outer;
    }

    void Place(SceneObject& obj, const Rect& parent, const Mapping& parentToCanvas, bool inGrid) {
        RectTransform* rt = RectOf(obj);
        if (!rt) {  // not a UI rect: its children share the parent's rect
            Children(obj, parent, parentToCanvas);
            return;
        }
        PlaceRect(obj, rt, parent, parentToCanvas, inGrid);
    }

    void PlaceRect(SceneObject& obj, RectTransform* rt, const Rect& parent, const Mapping& parentToCanvas, bool inGrid) {
        rt->gridCell_ = inGrid;
        glm::vec2 anchorLo = parent.Min() + rt->anchorMin_ * parent.Size();
        glm::vec2 anchorHi = parent.Min() + rt->anchorMax_ * parent.Size();
        Rect local = Rect::FromMinMax(anchorLo + rt->OffsetMin(), anchorHi + rt->OffsetMax());
        glm::vec2 pivotPoint = local.Min() + rt->pivot_ * local.Size();
        glm::vec2 shift = glm::vec2(obj.transform.LocalPosition());
        glm::vec2 scale = glm::vec2(obj.transform.LocalScale());
        // local -> parent: pivot + shift + scale * (p - pivot)
        Mapping toCanvas{parentToCanvas.Apply(pivotPoint + shift - scale * pivotPoint), parentToCanvas.scale * scale};
        Store(*rt, toCanvas.Apply(local));
        rt->laidVersion_ = rt->version_;
        rt->laidTransformVersion_ = obj.transform.Version();
        rt->laidArea_ = parent;
        rt->laidOrigin_ = parentToCanvas.origin;
        rt->laidScale_ = parentToCanvas.scale;
        if (collecting) rt->grid_ = obj.GetComponent<GridLayout>();
        if (collecting) ++rectsBelow;
        if (collecting && activeBranch) canvas->rects_.push_back(rt);
        Children(obj, rt->grid_, local, toCanvas);
        rt->laidPosesBelow_ = obj.PosesBelowVersion();
        if (collecting && activeBranch) rt->subtreeEnd_ = canvas->rects_.size();
    }
};

struct CanvasGraphics {
    static const std::vector<PlacedGraphic>& Of(const Canvas& c) {
        const SceneObject& root = c.Object();
        if (!c.graphicsKnown_ || c.graphicsFor_ != root.SubtreeVersion()) {
            c.graphics_.clear();
            Collect(root, c.graphics_);
            c.graphicsFor_ = root.SubtreeVersion();
            c.scalesFor_ = root.PosesBelowVersion() - 1;  // scales to find
            c.graphicsKnown_ = true;
        }
        if (c.scalesFor_ != root.PosesBelowVersion()) {
            for (PlacedGraphic& p : c.graphics_) p.scaleBelowCanvas = ScaleBelow(p.graphic->Object(), root);
            c.scalesFor_ = root.PosesBelowVersion();
        }
        return c.graphics_;
    }

    static void Collect(const SceneObject& obj, std::vector<PlacedGraphic>& out) {
        if (!obj.ActiveSelf()) return;
        for (auto& b : obj.Behaviours())
            if (auto* g = As<Graphic>(b.get())) out.push_back({g, 1});
        for (auto& child : obj.Children()) Collect(*child, out);
    }

    static float ScaleBelow(const SceneObject& obj, const SceneObject& canvas) {
        float scale = 1;
        for (const SceneObject* o = &obj; o && o != &canvas; o = o->Parent())
            scale *= std::abs(o->transform.LocalScale().y);
        return scale;
    }
};

namespace ui {

namespace {
bool IsRootCanvas(const Canvas& c) {
    SceneObject* parent = c.Object().Parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}
}  // namespace

void Layout(Canvas& canvas, glm::vec2 screenSize) {
    CanvasLayout layout{CanvasLayout::ScaleOf(canvas, screenSize), screenSize.y};
    layout.Root(canvas, screenSize);
}

const std::vector<Canvas*>& RootCanvases() {
    static std::vector<Canvas*> roots;  // kept for its capacity
    roots.clear();
    for (Canvas* c : EnabledComponents<Canvas>())
        if (IsRootCanvas(*c)) roots.push_back(c);
    // A few canvases: an insertion sort is stable and needs no buffer.
    for (std::size_t i = 1; i < roots.size(); ++i)
        for (std::size_t j = i; j > 0 && roots[j]->sortingOrder < roots[j - 1]->sortingOrder; --j)
            std::swap(roots[j], roots[j - 1]);
    return roots;
}

const std::vector<Canvas*>& LayoutAll(glm::vec2 screenSize) {
    const std::vector<Canvas*>& roots = RootCanvases();
    for (Canvas* c : roots) Layout(*c, screenSize);
    return roots;
}

const std::vector<PlacedGraphic>& GraphicsOf(const Canvas& canvas) {
    static const std::vector<PlacedGraphic> none;
    return canvas.Object().ActiveInHierarchy() ? CanvasGraphics::Of(canvas) : none;
}

std::vector<Graphic*> GraphicsInDrawOrder(const Canvas& canvas) {
    std::vector<Graphic*> out;
    for (const PlacedGraphic& p : GraphicsOf(canvas))
        if (p.graphic->IsEnabled()) out.push_back(p.graphic);
    return out;
}

}  // namespace ui
}  // namespace kel
