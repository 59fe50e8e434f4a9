#pragma once
// The product's own editor is made of controls, which live in a layer above the product: that
// layer installs its builder here at start-up.
class YOmbrelAudioEffectPlugin;
class YObject;

class YOmbrelEditorBuilder
{
public:
    virtual ~YOmbrelEditorBuilder() = default;
    // GUI thread, under the window lock: builds the effect's controls into the user container.
    virtual void Build(YOmbrelAudioEffectPlugin& effect, void* userContainer) = 0;
};

// Installed by the start-up (shell/YStartup.cpp: product/editor's builder); null until then
// (not owned).
extern YOmbrelEditorBuilder* YTheOmbrelEditorBuilder;
