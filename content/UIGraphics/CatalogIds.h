// Resource ids of the buy catalogue's pictures, read by Catalog.RT.
// The page buttons: next and previous, each a strip of four frames.
const Sint32 kCatalogNextPageId = 101;
const Sint32 kCatalogPreviousPageId = 102;
// The category buttons of scheme 1 (150-157) and scheme 0 (158-165).
const Sint32 kCatalogScheme1Category0Id = 150;
const Sint32 kCatalogScheme1Category1Id = 151;
const Sint32 kCatalogScheme1Category2Id = 152;
const Sint32 kCatalogScheme1Category3Id = 153;
const Sint32 kCatalogScheme1Category4Id = 154;
const Sint32 kCatalogScheme1Category5Id = 155;
const Sint32 kCatalogScheme1Category6Id = 156;
const Sint32 kCatalogScheme1Category7Id = 157;
const Sint32 kCatalogScheme0Category0Id = 158;
const Sint32 kCatalogScheme0Category1Id = 159;
const Sint32 kCatalogScheme0Category2Id = 160;
const Sint32 kCatalogScheme0Category3Id = 161;
const Sint32 kCatalogScheme0Category4Id = 162;
const Sint32 kCatalogScheme0Category5Id = 163;
const Sint32 kCatalogScheme0Category6Id = 164;
const Sint32 kCatalogScheme0Category7Id = 165;
// The frames the objects' catalogue pictures are drawn on ('BMP_' number +
// 2000 on the first, + 4000 on the second), drawn by artgen
// (tools/artgen/CatalogFrames.cpp).
const Sint32 kCatalogPictureFrameFirstId = 9000;
const Sint32 kCatalogPictureFrameSecondId = 9001;
