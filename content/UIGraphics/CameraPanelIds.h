// Resource ids of the camera and options panels' pictures, read by
// CameraPanels.RT.
// The camera panel: three snapshot sizes, the custom size, the album,
// three image qualities; the popup's size and quality pictures; the
// camera emblem and the buttons' backdrop.
const Sint32 kCamSizeSmallId = 1101;
const Sint32 kCamSizeMediumId = 1102;
const Sint32 kCamSizeLargeId = 1103;
const Sint32 kCamSizeCustomId = 1104;
const Sint32 kCamAlbumId = 1105;
const Sint32 kCamQualityLowId = 1106;
const Sint32 kCamQualityMediumId = 1107;
const Sint32 kCamQualityHighId = 1108;
const Sint32 kCamSizePopupId = 1109;
const Sint32 kCamQualityPopupId = 1110;
const Sint32 kCamEmblemId = 4914;
const Sint32 kCamBackdropId = 4915;
// The options panel: to the neighbourhood, save, quit; the three page
// tabs; the check box; the slider's knob above 0 and at 0; the tabs' and
// pages' backdrops.
const Sint32 kOptNeighborhoodId = 4951;
const Sint32 kOptSaveId = 4950;
const Sint32 kOptQuitId = 4952;
const Sint32 kOptTabGraphicsId = 4957;
const Sint32 kOptTabSoundId = 4958;
const Sint32 kOptTabPlayId = 4959;
const Sint32 kOptCheckBoxId = 4954;
const Sint32 kOptCheckBoxOffId = 4953;
const Sint32 kOptKnobLoudId = 4955;
const Sint32 kOptKnobSilentId = 4956;
const Sint32 kOptTabBackdropId = 4916;
const Sint32 kOptPageBackdropId = 4917;
// The quick-tips hint mark of described buttons.
const Sint32 kQuickTipHintId = 4962;
