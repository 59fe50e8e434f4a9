#include "product/Module.h"

#include <gtest/gtest.h>

#include <memory>

#include "system/YDocumentationIncludes.h"

namespace {
std::string U8(const YString& s)
{
    return s.ToStdString();
}
} // namespace

TEST(Module, PluginModuleInitialisation)
{
    const int32_t includes = YDocumentationIncludeFiles->GetCount();
    Module module;
    EXPECT_EQ(U8(module.DocumentationFolder), "Doc");
    module.Initialize();
    EXPECT_EQ(U8(module.DocumentationFolder), "DocEffects");
    EXPECT_TRUE(YControlDefaultFlag);
    EXPECT_EQ(module.GetServiceCount(), 3);
    ASSERT_EQ(YDocumentationIncludeFiles->GetCount(), includes + 1);
    EXPECT_EQ(U8(YDocumentationIncludeFiles->items[includes]), "C:/GENDOC_MIDI.txt");
    EXPECT_FALSE(module.FilePath.IsEmpty()); // the executable, as no instance handle was given
    EXPECT_EQ(module.QueryObject(), nullptr);
}

TEST(Module, TheFactoryMakesTheProductModule)
{
    std::unique_ptr<YModule> module(YCreateModule());
    EXPECT_NE(dynamic_cast<Module*>(module.get()), nullptr);
}
