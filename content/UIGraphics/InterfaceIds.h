// Resource ids of the interface pictures, read by the bitmap resource
// scripts of this folder.
const Sint32 kPanelBackgroundId = 1200;
const Sint32 kGradientId = 1201;
const Sint32 kDemoPatternId = 1202;
// Languages a picture may be limited to.
const Sint32 kLanguageEnglish = 1;
// The two start-up pictures of the splash screen, drawn by artgen
// (tools/artgen/SplashPictures.cpp) into Generated/ in the build.
const Sint32 kSplashFirstId = 9002;
const Sint32 kSplashSecondId = 9003;
// The control manager's strips, in the order of its image slots 0-5 and 9
// (slot 2 takes the window frame, 3008, of GameWindows.RT).
const Sint32 kCtrlSystemButtonId = 18;
const Sint32 kCtrlCheckBoxId = 17;
const Sint32 kCtrlVerticalSliderId = 19;
const Sint32 kCtrlScrollBarId = 20;
const Sint32 kCtrlMessageBoxFrameId = 21;
const Sint32 kCtrlDialogBackgroundId = 27;
// The control panel's and the neighbourhood screen's pictures, drawn by artgen (tools/artgen/UiPictures.cpp)
// into Generated/ in the build.
const Sint32 kCpBuildModeId = 2003;
const Sint32 kCpCutawayId = 2004;
const Sint32 kCpWallsUpId = 2006;
const Sint32 kCpWallsDownId = 2007;
const Sint32 kCpBuyModeId = 2008;
const Sint32 kCpOptionsModeId = 2009;
const Sint32 kCpLiveModeId = 2010;
const Sint32 kCpRotateRightId = 2011;
const Sint32 kCpRotateLeftId = 2012;
const Sint32 kCpZoomInId = 2013;
const Sint32 kCpZoomOutId = 2014;
const Sint32 kCpLevelOneId = 2023;
const Sint32 kCpLevelTwoId = 2024;
const Sint32 kCpRoofId = 2025;
const Sint32 kCpPauseId = 2026;
const Sint32 kCpCameraModeId = 2034;
const Sint32 kCpCameraHighlightId = 2035;
const Sint32 kCpBackdropId = 2036;
const Sint32 kCpViewControlId = 2037;
const Sint32 kCpSpeedOneId = 4705;
const Sint32 kCpSpeedTwoId = 4706;
const Sint32 kCpSpeedThreeId = 4707;
const Sint32 kCpLiveHighlightId = 4803;
const Sint32 kCpBuyHighlightId = 4804;
const Sint32 kCpBuildHighlightId = 4805;
const Sint32 kCpOptionsHighlightId = 4806;
const Sint32 kCpSubPanelId = 4910;
const Sint32 kCpHelpId = 4993;
const Sint32 kNhBackdropId = 5000;
const Sint32 kNhLotPopupFrameId = 5107;
const Sint32 kNhFamilyBinId = 5200;
const Sint32 kNhBulldozeId = 5201;
const Sint32 kNhQuitId = 5202;
const Sint32 kNhWebPagesId = 5306;
const Sint32 kNhCreditsId = 5307;
// The credits button where other languages place it: one star for all.
const Sint32 kNhCreditsFrenchId = 5312;
const Sint32 kNhCreditsGermanId = 5313;
const Sint32 kNhCreditsSpanishId = 5314;
const Sint32 kNhCreditsOtherId = 5315;
const Sint32 kNhCreditsJapaneseId = 5316;
const Sint32 kNhBackdropOtherId = 5308;
// The stream's three animation frames over the whole backdrop.
const Sint32 kNhStreamOneId = 5302;
const Sint32 kNhStreamTwoId = 5303;
const Sint32 kNhStreamThreeId = 5304;
const Sint32 kNhStreamOneOtherId = 5309;
const Sint32 kNhStreamTwoOtherId = 5310;
const Sint32 kNhStreamThreeOtherId = 5311;
// The web export's progress dialog.
const Sint32 kNhWebProgressId = 5350;
// The control panel's tab and label plate for the Asian languages.
const Sint32 kCpAsianStripId = 4918;
// The mark the main view shows where a right-drag began while it scrolls.
const Sint32 kViewAnchorId = 4000;
// The picture beside the names of objects new to the catalogue.
const Sint32 kNewObjectsPictureId = 3;
