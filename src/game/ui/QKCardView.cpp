/*
 * Lays the cards out from one number, `current`: dragging, tapping, settling and the timer change
 * it and then call Refresh, which places and scales the cards, orders them and picks `top`. Spawn
 * only adds a card to the list, so a Refresh has to follow before the card takes its place. Cards
 * taken out by Remove or ClearToCache wait in `cache`, and Spawn reuses them before building new
 * ones. Move sets `mDisableDrag`, which stops Refresh and dragging until the tween started by
 * MoveBack completes.
 */
#include "game/ui/QKCardView.h"

#include <algorithm>
#include <cmath>

#include "engine/App.h"
#include "engine/CanvasGroup.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeTweens.h"
#include "engine/RectTransform.h"
#include "engine/Selectable.h"
#include "engine/TemplateLoader.h"
#include "engine/TweenManager.h"

namespace game {
namespace {

constexpr float kNeighbourAlpha = 0.7f;
constexpr float kFarAlpha = 0.5f;

// Null when no app is running. SettleTo then jumps straight to its target, while Move and MoveBack
// do nothing.
engine::TweenManager* Tweens() {
    engine::App* app = engine::App::Current();
    return app ? &app->Tweens() : nullptr;
}

void Deactivate(QKCardView::Card& card) {
    if (engine::Node* n = card.root.Get()) n->SetActive(false);
    if (engine::Node* n = card.page.Get()) n->SetActive(false);
}

}  // namespace

// With keys (0, 1), (1, 0.8) and (2, 0.5), x = 1.5 falls in the last segment and gives 0.8 - 0.3 *
// 0.5 = 0.65. No keys give 0.
float CardCurve::Evaluate(float x) const {
    if (keys.empty()) return 0.0f;
    if (x <= keys.front().x) return keys.front().y;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const engine::Vec2 a = keys[i - 1];
        const engine::Vec2 b = keys[i];
        if (x <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
    }
    return keys.back().y;
}

// Affects only cards built from now on; spares already in `cache` are reused as they are.
void QKCardView::SetTemplate(std::shared_ptr<const engine::Template> card) {
    m_Template = std::move(card);
}

void QKCardView::SetPageTemplate(std::shared_ptr<const engine::Template> page,
                                 engine::Node& pageParent) {
    m_PageTemplate = std::move(page);
    m_PageParent = pageParent.Ref();
}

void QKCardView::Start() { lastAutoChangeTime = m_Now; }

engine::Node* QKCardView::Build(const engine::Template& templ, engine::Node& parent) {
    auto built = engine::TemplateLoader::Instantiate(templ, parent);
    if (!built) engine::Log::Error("QKCardView: " + built.error);
    return built.node;
}

// Clears what a reused node kept from its last use: its name, place, scale, rotation and hidden
// state. The parent is set as well, because Remove moves a card out of the view.
static void ResetPlacement(engine::Node& node, engine::Node& parent, const std::string& name) {
    node.SetParent(&parent, false);
    node.SetName(name);
    node.Transform().SetAnchoredPosition({0, 0});
    node.Transform().SetLocalScale(1.0f);
    node.Transform().SetLocalRotation(0.0f);
    node.SetAsLastSibling();
    node.SetActive(true);
}

engine::Node* QKCardView::Spawn(const std::string& name) {
    Card card;
    if (!cache.empty()) {
        card = cache.back();
        cache.pop_back();
    }
    // True for an empty cache and also for a spare whose node has been destroyed since it was
    // stored.
    if (!card.root.Get()) {
        if (!m_Template) {
            engine::Log::Warning("QKCardView: no card template to spawn '" + name + "' from");
            return nullptr;
        }
        engine::Node* node = Build(*m_Template, GetNode());
        if (!node) return nullptr;
        card.root = node->Ref();
    }
    ResetPlacement(*card.root.Get(), GetNode(), name);
    if (m_PageTemplate && m_PageParent.Get()) {
        if (!card.page.Get()) {
            engine::Node* page = Build(*m_PageTemplate, *m_PageParent.Get());
            // A companion that cannot be built does not stop the card; its `page` stays empty and
            // the next reuse tries again.
            if (page) card.page = page->Ref();
        }
        if (engine::Node* page = card.page.Get()) ResetPlacement(*page, *m_PageParent.Get(), name);
    }
    cards.push_back(card);
    return card.root.Get();
}

int QKCardView::IndexOf(const engine::Node& card) const {
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (cards[i].root.Get() == &card) return static_cast<int>(i);
    }
    return -1;
}

// When several cards share a name, the first in the list is found. Remove and BringUp follow the
// same rule.
engine::Node* QKCardView::GetCardByName(const std::string& name) const {
    for (const Card& c : cards) {
        if (engine::Node* n = c.root.Get(); n && n->Name() == name) return n;
    }
    return nullptr;
}

engine::Node* QKCardView::SetCardName(int index, const std::string& name) {
    if (index < 0 || index >= static_cast<int>(cards.size())) return nullptr;
    engine::Node* n = cards[static_cast<std::size_t>(index)].root.Get();
    if (n) n->SetName(name);
    return n;
}

void QKCardView::Remove(const std::string& name) {
    engine::Node* node = GetCardByName(name);
    if (!node) return;
    const int index = IndexOf(*node);
    // Copied because the entry is erased below while the card lives on in `cache`.
    Card card = cards[static_cast<std::size_t>(index)];
    // Out of the view, where it stood, as a spare for the next spawn.
    node->SetParent(GetNode().Parent(), true);
    Deactivate(card);
    cache.push_back(card);
    cards.erase(cards.begin() + index);
    lastAutoChangeTime = m_Now;
    if (top.Get() == node) {
        top.Reset();
        // `current` stays as it was, so the card that moves into the freed index comes to the top.
        // With three cards and `current` at 1, removing the second brings up the third.
        Refresh(false, true);
    }
}

void QKCardView::BringUp(const std::string& name) {
    engine::Node* node = GetCardByName(name);
    if (!node) return;
    current = static_cast<float>(IndexOf(*node));
    Refresh(false, true);
}

void QKCardView::Clear() {
    // Stopped first, so that no settle goes on moving `current` for cards that are gone. The
    // spares in `cache` are not destroyed.
    m_Settle.Kill();
    for (Card& c : cards) {
        if (engine::Node* n = c.root.Get()) n->Destroy();
        if (engine::Node* n = c.page.Get()) n->Destroy();
    }
    cards.clear();
    top.Reset();
    mDisableDrag = false;
    draging = false;
}

void QKCardView::ClearToCache() {
    m_Settle.Kill();
    for (Card& c : cards) {
        // Unlike in Remove, the hidden nodes stay under their present parent, so the view can have
        // children that are not in `cards`.
        Deactivate(c);
        cache.push_back(c);
    }
    cards.clear();
    top.Reset();
}

void QKCardView::Refresh(bool isAuto, bool isInvoke) {
    (void)isAuto;
    if (mDisableDrag) return;
    const int n = static_cast<int>(cards.size());
    if (n == 0) return;
    if (!IfLoop) {
        current = std::clamp(current, 0.0f, static_cast<float>(n - 1));
    } else {
        if (current >= static_cast<float>(n)) current = 0.0f;
        // Values down to -1 are kept because they still name a place on the ring: with five cards
        // at -1, the last one is 5 away, which wraps to 0 and puts it on top.
        if (current < -1.0f) current = static_cast<float>(n - 1);
    }
    const float half = static_cast<float>(n / 2 - 1);
    std::vector<std::pair<float, engine::Node*>> order;
    for (int i = 0; i < n; ++i) {
        engine::Node* card = cards[static_cast<std::size_t>(i)].root.Get();
        if (!card) continue;
        float c = static_cast<float>(i) - current;
        if (IfLoop && std::abs(c) > half) {
            // Around the ring to whichever side is nearer.
            const float other = c > 0 ? c - static_cast<float>(n) : c + static_cast<float>(n);
            if (std::abs(other) < std::abs(c)) c = other;
        }
        const float d = std::abs(c);
        float scale = 1.0f;
        if (m_IsScale) {
            // Without the curve, a reduction of 0.2 gives a card two steps away a scale of 0.6,
            // and from five steps on 0.
            scale = m_UseCurve ? ScaleCurve.Evaluate(d)
                               : std::clamp(1.0f - d * m_ReduceScale, 0.0f, 1.0f);
        }
        engine::Vec2 position = offset * c;
        if (m_UseCurve) {
            const float along = PosCurve.Evaluate(d);
            // The curve knows only the distance, so the side is put back here. An offset of 100
            // and a curve value of 0.8 place the left neighbour at -80.
            position = c == 0.0f ? engine::Vec2{0, 0} : offset * (c < 0 ? -along : along);
        }
        card->Transform().SetAnchoredPosition(position);
        card->Transform().SetLocalScale(scale);
        order.emplace_back(d, card);
        // Exactly halfway, as at 1.5, no card is near enough and the former top card stays.
        if (d < 0.5f) {
            top = card->Ref();
            // Fires on every refresh that asks for it, even if the top card is the same as before,
            // so a handler must accept repeats.
            if (isInvoke && onTopChanged) onTopChanged(*card, i);
        }
    }
    // Drawing order by distance: the farthest first, the top card last.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [d, card] : order) card->SetAsLastSibling();
    // Needed at the halfway point, where two cards are equally far and the sort alone could leave
    // the other one in front.
    if (engine::Node* t = top.Get(); t && t->Parent() == &GetNode()) t->SetAsLastSibling();
    // Only the top card's buttons take taps.
    for (const Card& c : cards) {
        engine::Node* card = c.root.Get();
        if (!card) continue;
        for (engine::Selectable* s : card->GetComponentsInChildren<engine::Selectable>(true)) {
            // Overwrites the enabled state of every button on a card, so a state set elsewhere
            // lasts only until the next refresh.
            s->SetEnabled(card == top.Get());
        }
    }
    SetAlpha();
}

void QKCardView::SetAlpha() {
    if (!m_ChangeAlpha) return;
    const int n = static_cast<int>(cards.size());
    engine::Node* topNode = top.Get();
    const int topIndex = topNode ? IndexOf(*topNode) : -1;
    for (int i = 0; i < n; ++i) {
        engine::Node* card = cards[static_cast<std::size_t>(i)].root.Get();
        if (!card) continue;
        auto* group = card->GetComponent<engine::CanvasGroup>();
        if (!group) group = card->AddComponent<engine::CanvasGroup>();
        // Counts whole cards from the top one, not the fractional distance, so the alpha changes
        // in a jump when the top card changes.
        int steps = topIndex < 0 ? n : std::abs(i - topIndex);
        // On a ring of five with the first card on top, the last is min(4, 1) = 1 step away and
        // counts as a neighbour.
        if (IfLoop && topIndex >= 0) steps = std::min(steps, n - steps);
        group->SetAlpha(steps == 0 ? 1.0f : steps == 1 ? kNeighbourAlpha : kFarAlpha);
    }
}

void QKCardView::SettleTo(float target, bool invokeWhileMoving, std::function<void()> done) {
    // Two settles at once would both write `current`.
    m_Settle.Kill();
    engine::TweenManager* tweens = Tweens();
    if (!tweens) {
        current = target;
        Refresh(false, true);
        if (done) done();
        return;
    }
    engine::NodeRef self = GetNode().Ref();
    m_Settle = engine::NodeTweens::Value(*tweens, GetNode(), current, target, kSettleSeconds,
                                         [this, invokeWhileMoving](float v) {
                                             current = v;
                                             Refresh(false, invokeWhileMoving);
                                         });
    m_Settle.OnComplete([this, self, target, done] {
        // The reference tells whether the view's node still exists before any member is touched.
        if (!self.Get()) return;
        // Set to the exact target, so the stack rests on a whole card whatever the last step's
        // value was.
        current = target;
        Refresh(false, true);
        if (done) done();
    });
}

void QKCardView::OnBeginDrag(engine::PointerEventData& e) {
    // From the press on, so the stack follows the finger from where it went down.
    mStartVector2 = e.pressPositionCanvas;
}

void QKCardView::OnDrag(engine::PointerEventData& e) {
    if (mDisableDrag) return;
    draging = true;
    lastAutoChangeTime = m_Now;
    m_Settle.Kill();
    // Both points are converted to the view's own space, so the distance is in the same units as
    // `offset`.
    const float dx = Transform().WorldToLocal(e.positionCanvas).x -
                     Transform().WorldToLocal(mStartVector2).x;
    mStartVector2 = e.positionCanvas;
    // Dragging right lowers `current` and brings up earlier cards. At a speed of 0.01, 100 units
    // move the stack by one card.
    current -= mMoveSpeed * dx;
    Refresh(false, true);
}

void QKCardView::OnEndDrag(engine::PointerEventData& e) {
    (void)e;
    if (mDisableDrag) return;
    // Halves go to the even card, as the platform's rounding does.
    SettleTo(std::nearbyint(current), true, [this] {
        // Cleared only once the stack has settled; until then taps and the automatic change are
        // ignored.
        draging = false;
        lastAutoChangeTime = m_Now;
    });
}

// The press may land on a button deep inside a card, so this climbs the parents until one is a
// card's root. Reaching the view itself gives -1.
int QKCardView::CardIndexUnder(engine::Node* hit) const {
    for (engine::Node* n = hit; n && n != &GetNode(); n = n->Parent()) {
        const int index = IndexOf(*n);
        if (index >= 0) return index;
    }
    return -1;
}

void QKCardView::OnPointerClick(engine::PointerEventData& e) {
    if (draging || mDisableDrag) return;
    const int index = CardIndexUnder(e.pointerPressRaycast.Get());
    if (index < 0 || cards[static_cast<std::size_t>(index)].root.Get() == top.Get()) return;
    SettleTo(static_cast<float>(index), false, nullptr);
}

void QKCardView::Update(const engine::FrameTime& time) {
    m_Now = time.unscaledTime;
    if (!m_AutoChangeTop || draging || mDisableDrag || !top.Get()) return;
    if (m_Now - lastAutoChangeTime < kAutoChangeSeconds) return;
    lastAutoChangeTime = m_Now;
    const int n = static_cast<int>(cards.size());
    if (n < 2) return;
    // Back and forth between the two ends, one card every few seconds.
    const int k = IndexOf(*top.Get());
    int next = autoChangeDirRight ? k + 1 : k - 1;
    if (next > n - 1 || next < 0) {
        autoChangeDirRight = !autoChangeDirRight;
        // With three cards the top runs 0, 1, 2, 1, 0. Having at least two cards ensures that the
        // step after turning round is in range.
        next = autoChangeDirRight ? k + 1 : k - 1;
    }
    SettleTo(static_cast<float>(next), true, nullptr);
}

void QKCardView::Move(engine::Vec2 worldPosition, float scale, float duration) {
    engine::Node* card = top.Get();
    engine::TweenManager* tweens = Tweens();
    if (!card || !tweens) return;
    const auto& children = GetNode().Children();
    for (std::size_t i = 0; i + 1 < children.size(); ++i) children[i]->SetActive(false);
    card->SetAsLastSibling();
    card->SetActive(true);
    if (engine::Node* pages = m_PageParent.Get()) pages->SetActive(false);
    // Also makes Refresh return early, so the layout cannot pull the card back while it is away.
    mDisableDrag = true;
    m_MoveTween = engine::NodeTweens::Move(*tweens, *card, worldPosition, duration)
                      .SetEase(engine::Ease::Linear);
    m_ScaleTween =
        engine::NodeTweens::Scale(*tweens, *card, scale, duration).SetEase(engine::Ease::Linear);
}

void QKCardView::MoveBack(float duration) {
    engine::Node* card = top.Get();
    engine::TweenManager* tweens = Tweens();
    if (!card || !tweens) return;
    // The anchored origin is where Refresh puts a card at distance 0, so the card does not jump
    // when the layout resumes.
    m_MoveTween = engine::NodeTweens::MoveAnchored(*tweens, *card, {0, 0}, duration)
                      .SetEase(engine::Ease::Linear);
    engine::NodeRef self = GetNode().Ref();
    m_ScaleTween = engine::NodeTweens::Scale(*tweens, *card, 1.0f, duration)
                       .SetEase(engine::Ease::Linear)
                       .OnComplete([this, self] {
                           if (!self.Get()) return;
                           for (const auto& child : GetNode().Children()) {
                               // Only cards in the list are shown again; spares left under the
                               // view by ClearToCache stay hidden.
                               if (IndexOf(*child) >= 0) child->SetActive(true);
                           }
                           if (engine::Node* pages = m_PageParent.Get()) pages->SetActive(true);
                           // Must come before the Refresh, which does nothing while the flag is
                           // set.
                           mDisableDrag = false;
                           Refresh(false, true);
                       });
}

}  // namespace game
