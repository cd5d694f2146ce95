// The records a host shares with the device: profiles, drawing contexts with
// their change flags and counts, and the base device's defaults.
#include <gtest/gtest.h>

#include <psdevice.h>

// A fresh DeviceProfile has null paper and output name and a zero capability word. Each millimetre
// width is the pixel width times its scale: 1000 × 0.25 gives 250, and the reported scale gives
// 1000 × 0.3 = 300.
TEST(Profile, FreshRecordsAreZeroAndWidthsFollowTheScale) {
    DeviceProfile profile;
    EXPECT_EQ(profile.paper, nullptr);
    EXPECT_EQ(profile.outputName, nullptr);
    EXPECT_EQ(profile.capWord19, 0);
    profile.widthPixels = 1000;
    profile.mmPerPixel = 0.25;
    profile.mmPerPixelReported = 0.3;
    EXPECT_DOUBLE_EQ(profile.GetMmWidth(), 250.0);
    EXPECT_DOUBLE_EQ(profile.GetMmWidthReported(), 300.0);
    profile.SetOrigin(static_cast<DevOrgT>(4));
    EXPECT_EQ(profile.origin, 4);
}

// Casting int's lowest value, its highest and 17 into these enumerations and back returns them
// unchanged, so a value outside any named member is kept as it is.
TEST(Enumerations, HoldAnyInt) {
    EXPECT_EQ(static_cast<int>(static_cast<DrwLST>(-2147483647 - 1)), -2147483647 - 1);
    EXPECT_EQ(static_cast<int>(static_cast<DrwHST>(2147483647)), 2147483647);
    EXPECT_EQ(static_cast<int>(static_cast<DrwEdgeFT>(17)), 17);
}

TEST(Context, OwnsItsSubContextsAndStartsBlack) {
    DeviceContext gc;
    ASSERT_NE(gc.GetLineContext(), nullptr);
    ASSERT_NE(gc.GetEdgeContext(), nullptr);
    ASSERT_NE(gc.GetFillContext(), nullptr);
    ASSERT_NE(gc.GetHatchContext(), nullptr);
    ASSERT_NE(gc.GetCharContext(), nullptr);
    ASSERT_NE(gc.GetStringContext(), nullptr);
    ASSERT_NE(gc.GetMarkerContext(), nullptr);
    short i;
    // r, g and b start at 1, so a sum of 0 shows that GetColorValue wrote black into all three.
    unsigned char m, r = 1, g = 1, b = 1;
    gc.GetFillContext()->GetColor().GetColorValue(i, m, r, g, b);
    EXPECT_EQ(r + g + b, 0);
    EXPECT_EQ(gc.GetLineContext()->AnyChanged(), 0);
}

// Two calls with the same width set the flag once but count twice, so the count follows calls, not
// distinct values. A mitre limit of 0.0 is still marked as a change.
TEST(Context, SettersMarkTheirFlagAndCountEveryCall) {
    DeviceLineContext line;
    line.SetWidth(2);
    line.SetWidth(2);
    EXPECT_EQ(line.WidthChanged(), 1);
    EXPECT_EQ(line.NumberOfChanges(), 2);
    EXPECT_EQ(line.MitreLimitChanged(), 0);
    line.SetMitreLimit(0.0);
    EXPECT_EQ(line.MitreLimitChanged(), 1);

    ColorValue red(255, 0, 0);
    DeviceTextChar text;
    text.SetColor(&red);
    char name[] = "Courier";
    text.SetFontName(name);
    EXPECT_EQ(text.ColorChanged(), 1);
    EXPECT_EQ(text.FntNameChanged(), 1);
    // Both checks compare addresses: the text context hands back the very name buffer and colour
    // object it was given.
    EXPECT_EQ(text.GetFontName(), name);
    EXPECT_EQ(&text.GetColor(), &red);
}

// After 256 setter calls the count is back at 0, as a one-byte count would be. AnyChanged then
// reports 0 although the spacing flag still reads 1.
TEST(Context, CountWrapsAfter256Changes) {
    DeviceHatchContext hatch;
    for (int i = 0; i < 256; ++i) hatch.SetSpacing(i);
    EXPECT_EQ(hatch.NumberOfChanges(), 0);
    EXPECT_EQ(hatch.AnyChanged(), 0);
    EXPECT_EQ(hatch.SpacingChanged(), 1);
}

TEST(Context, OnlyAFlagByteOfOneCounts) {
    // Only a flag byte equal to 1 reads as changed, so 2 reports no change.
    DeviceFillContext fill;
    fill.styleFlag = 2;
    EXPECT_EQ(fill.StyleChanged(), 0);
}

// One setter is called on each of the seven sub-contexts. ClearChanges must reset every one of
// their flags, and the string context's count, to 0.
TEST(Context, ClearChangesClearsEverySubContext) {
    DeviceContext gc;
    ColorValue c;
    IntPtT v{1, 2};
    gc.GetLineContext()->SetType(static_cast<DrwLST>(1));
    gc.GetEdgeContext()->SetVisibility(1);
    gc.GetFillContext()->SetColor(&c);
    gc.GetHatchContext()->SetAngle(1);
    gc.GetCharContext()->SetHeight(12);
    gc.GetStringContext()->SetBaseVec(v);
    gc.GetMarkerContext()->SetSize(3);
    gc.ClearChanges();
    EXPECT_EQ(gc.GetLineContext()->TypeChanged() + gc.GetEdgeContext()->VisibilityChanged() +
                  gc.GetFillContext()->ColorChanged() + gc.GetHatchContext()->AngleChanged() +
                  gc.GetCharContext()->HeightChanged() + gc.GetStringContext()->BaseVecChanged() +
                  gc.GetMarkerContext()->SizeChanged(),
              0);
    EXPECT_EQ(gc.GetStringContext()->NumberOfChanges(), 0);
}

TEST(Context, BaseVectorIsCopied) {
    DeviceTextString text;
    IntPtT v{3, 4};
    text.SetBaseVec(v);
    v.x = 99;
    // Changing v after SetBaseVec leaves the stored vector at 3, 4.
    IntPtT out{};
    text.GetBaseVec(out);
    EXPECT_EQ(out.x, 3);
    EXPECT_EQ(out.y, 4);
}

TEST(DeviceBase, ImageAccounting) {
    IDevice* dev = PostscriptDeviceFactory::create();
    // With a limit of 100, adding 60 and then 40 reaches the limit exactly and is accepted. Adding
    // 1 more is refused and leaves the total at 100. Removing 150 takes the total down to 0, not
    // below.
    dev->SetImageLimit(100);
    EXPECT_EQ(dev->AddImage(60), 1);
    EXPECT_EQ(dev->AddImage(40), 1); // exactly the limit is accepted
    EXPECT_EQ(dev->AddImage(1), 0);
    EXPECT_EQ(dev->imageTotal, 100);
    dev->RemoveImage(150);
    EXPECT_EQ(dev->imageTotal, 0);

    // With a limit of -1 both adds of 2,000,000,000 are accepted. Their sum would pass
    // 2,147,483,647, yet the total stays positive.
    dev->SetImageLimit(-1);
    EXPECT_EQ(dev->AddImage(2000000000L), 1);
    EXPECT_EQ(dev->AddImage(2000000000L), 1); // held within the int range
    EXPECT_GT(dev->imageTotal, 0);
    delete dev;
}

TEST(DeviceBase, DefaultsOfOperationsTheDeviceDoesNotOverride) {
    IDevice* dev = psdevice_create();
    // w and h start at 5 so that reading 0 afterwards shows the default wrote them.
    int w = 5, h = 5;
    dev->GetDeviceWindowSize(&w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(static_cast<Device*>(dev)->HasColorMap(), 0);
    EXPECT_EQ(dev->WindowCanBeDrawn(), 1);
    EXPECT_EQ(dev->RedrawPossible(nullptr), 1);
    EXPECT_EQ(dev->IsInterrupt(), 0);
    EXPECT_EQ(dev->OpenColorMap(4), 0);
    EXPECT_EQ(dev->GetImg(), nullptr);
    EXPECT_EQ(dev->SavePxr(0, 0, 1, 1), nullptr);
    EXPECT_EQ(dev->Display32Img(nullptr, nullptr, nullptr), 0);
    delete dev;
}
