/*
 * Loads the gallery template, connects its widgets to small handlers and starts animations that
 * loop without end. Build keeps a fixed order: the root reference is set first because binding and
 * motion both dereference it, and motion starts only once every binding and the row list have
 * succeeded. The tap handler keeps a pointer to the scene and runs later, so the scene must stay
 * at its address while the buttons can fire.
 */
#include "gallery/GalleryScene.h"

#include <cstdio>

#include "engine/Animator.h"
#include "engine/App.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/NodeTweens.h"
#include "engine/ScrollRect.h"
#include "engine/Slider.h"
#include "engine/TemplateLoader.h"
#include "engine/Text.h"
#include "engine/TimerManager.h"
#include "engine/Toggle.h"
#include "engine/TweenManager.h"
#include "gallery/GalleryArt.h"

namespace gallery {
namespace {

// Adds half before the cast cuts off the fraction, so 0.996 shows as 100%. This rounds correctly
// only for values that are not negative.
std::string Percent(float value) {
    return std::to_string(static_cast<int>(value * 100.0f + 0.5f)) + "%";
}

}  // namespace

GalleryScene::GalleryScene(engine::App& app, std::string templateDir)
    : m_App(app), m_TemplateDir(std::move(templateDir)) {}

bool GalleryScene::Build(std::string& error) {
    engine::Node* root =
        GalleryArt::BuildPage(m_App, "GalleryCanvas", m_TemplateDir + "/gallery.prefab", error);
    if (!root) return false;
    m_Root = root->Ref();
    if (!BindWidgets(error)) return false;
    StartMotion();
    return true;
}

bool GalleryScene::BindWidgets(std::string& error) {
    engine::FormBinding bind(*m_Root.Get());
    auto* taps = bind.Get<engine::Text>("Buttons/Taps");
    // One handler serves three buttons, so they share a single count.
    auto onTap = [this, taps] {
        ++m_Taps;
        if (taps) taps->SetText("taps: " + std::to_string(m_Taps));
    };
    bind.OnClick("Buttons/Play", onTap);
    bind.OnClick("Buttons/Hint", onTap);
    // Bound to the same counter, so a click that got through would show in the count.
    bind.OnClick("Buttons/Disabled", onTap);

    auto* volumeLabel = bind.Get<engine::Text>("Controls/VolumeLabel");
    bind.OnValueChanged("Controls/Volume", [volumeLabel](float v) {
        if (volumeLabel)
            volumeLabel->SetText("Volume " + std::to_string(static_cast<int>(v)) + " / 10");
    });
    bind.OnToggled("Controls/Music", nullptr);
    bind.OnToggled("Controls/Sound", nullptr);
    auto* name = bind.Get<engine::InputField>("Input/Name");
    auto* title = bind.Get<engine::Text>("Header/Subtitle");
    if (name && title) {
        name->onEndEdit.Add([title](const std::string& text) {
            // Clearing the name brings back the default subtitle.
            title->SetText(text.empty() ? "engine widgets" : "hello, " + text);
        });
    }

    auto* scroll = bind.Get<engine::ScrollRect>("ListCard/List");
    // Lookup failures are checked together here, which is why the handlers above test their
    // pointers and why the scroll view is dereferenced only below this point.
    if (!bind.Ok()) {
        error = bind.Error();
        return false;
    }
    engine::TemplateError rowError;
    auto row = engine::Template::Load(m_TemplateDir + "/gallery_row.prefab", rowError);
    if (!row) {
        error = rowError.ToString();
        return false;
    }
    // Rows are reused, so the binder must set everything that depends on the index, or a row would
    // keep what it showed before. The row template has to contain Label, Best, Crown and Bg, as
    // the lookups are dereferenced unchecked.
    m_List = std::make_unique<RecycledList>(*scroll, row, kRowHeight, [](engine::Node& r, int i) {
        static const engine::Color kTiers[] = {
            engine::Color::FromBytes(0xD8, 0xD4, 0xDE), engine::Color::FromBytes(0xC9, 0x8B, 0x5A),
            engine::Color::FromBytes(0xB8, 0xC2, 0xD0), engine::Color::FromBytes(0xFF, 0xC2, 0x3D)};
        if (auto* label = r.Find("Label")->GetComponent<engine::Text>()) {
            label->SetText("Stage " + std::to_string(i + 1));
        }
        if (auto* best = r.Find("Best")->GetComponent<engine::Text>()) {
            // A made-up score from 500 to 5499 that depends only on the index, so an entry shows
            // the same number when it scrolls back: index 1 gives 2919 + 500 = 3419.
            best->SetText("best " + std::to_string((i * 7919) % 5000 + 500));
        }
        if (auto* crown = r.Find("Crown")->GetComponent<engine::Image>())
            crown->SetColor(kTiers[i % 4]);
        if (auto* bg = r.Find("Bg")->GetComponent<engine::Image>()) {
            // Striped by index rather than by pooled row, so the stripes travel with the entries.
            bg->SetColor(i % 2 == 0 ? engine::Color::White()
                                    : engine::Color::FromBytes(0xFB, 0xFA, 0xFD));
        }
    });
    // The first rows are already filled during this call.
    return m_List->SetCount(kRowCount, error);
}

void GalleryScene::StartMotion() {
    engine::Node& root = *m_Root.Get();
    engine::TweenManager& tweens = m_App.Tweens();
    using engine::Ease;
    using engine::LoopType;
    using engine::Tween;

    if (engine::Node* ball = root.Find("Motion/Ball")) {
        const engine::Vec2 from = ball->Transform().AnchoredPosition();
        // The target is relative to where the template put the ball, so moving it there moves the
        // whole path.
        engine::NodeTweens::MoveAnchored(tweens, *ball, {from.x + 320.0f, from.y}, 1.4f)
            .SetEase(Ease::InOutSine)
            .SetLoops(Tween::kInfinite, LoopType::Yoyo);
    }
    if (engine::Node* heart = root.Find("Motion/Heart")) {
        engine::NodeTweens::Scale(tweens, *heart, 1.25f, 0.45f)
            .SetEase(Ease::OutQuad)
            .SetLoops(Tween::kInfinite, LoopType::Yoyo);
    }
    // The timer ring runs down like the combo bar; the download bar fills and restarts.
    engine::Node* timer = root.Find("Fills/Timer");
    if (timer) {
        auto* fill = timer->Find("Fill")->GetComponent<engine::Image>();
        auto* value = timer->Find("Value")->GetComponent<engine::Text>();
        // Sweeps between 35% and 100%, three seconds each way, and the ring and its number are set
        // from the same value so they agree.
        engine::NodeTweens::Value(tweens, *timer, 0.35f, 1.0f, 3.0f, [fill, value](float v) {
            fill->SetFillAmount(v);
            value->SetText(Percent(v));
        }).SetLoops(Tween::kInfinite, LoopType::Yoyo);
    }
    engine::Node* bar = root.Find("Fills/Bar");
    engine::Node* barLabel = root.Find("Fills/BarLabel");
    if (bar && barLabel) {
        auto* image = bar->GetComponent<engine::Image>();
        auto* label = barLabel->GetComponent<engine::Text>();
        // Climbs from 60% to 100%, then jumps back to 60%.
        engine::NodeTweens::Value(tweens, *bar, 0.6f, 1.0f, 2.5f, [image, label](float v) {
            image->SetFillAmount(v);
            label->SetText("Download " + Percent(v));
        }).SetLoops(Tween::kInfinite, LoopType::Restart);
    }
    // The ring pops as if a difference had been found, every 1.6 s.
    if (engine::Node* ring = root.Find("Motion/Ring")) {
        // The callback holds a reference and asks it for the node on each tick, so a ring that has
        // gone is skipped.
        engine::NodeRef ref = ring->Ref();
        m_App.Timers().Repeat(
            1.6,
            [ref] {
                if (engine::Node* n = ref.Get())
                    n->GetComponent<engine::Animator>()->SetTrigger("Spot");
            },
            engine::TimerManager::kForever, engine::TimerManager::Clock::Game,
            engine::TimerManager::OwnedBy(*ring));
        // The first pop is triggered directly rather than left to the timer.
        ring->GetComponent<engine::Animator>()->SetTrigger("Spot");
    }
}

}  // namespace gallery
