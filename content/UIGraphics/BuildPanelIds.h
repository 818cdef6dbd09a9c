// Resource ids of the build-mode panels' pictures, read by BuildPanels.RT.
// Undo, redo and the item pages' arrows.
const Sint32 kArchUndoId = 64;
const Sint32 kArchRedoId = 65;
const Sint32 kArchPreviousId = 100;
const Sint32 kArchNextId = 101;
// The twelve tool buttons by tool: terrain, water, walls, wallpaper,
// stairs, fireplaces, plants, floors, doors, windows, roof, hand.
const Sint32 kArchTerrainId = 66;
const Sint32 kArchWaterId = 68;
const Sint32 kArchWallId = 70;
const Sint32 kArchWallpaperId = 73;
const Sint32 kArchStairsId = 74;
const Sint32 kArchFireplaceId = 75;
const Sint32 kArchPlantId = 67;
const Sint32 kArchFloorId = 69;
const Sint32 kArchDoorId = 71;
const Sint32 kArchWindowId = 72;
const Sint32 kArchRoofId = 76;
const Sint32 kArchHandId = 77;
// Backdrops behind the tools and behind the items.
const Sint32 kArchToolBackdropId = 4912;
const Sint32 kArchItemBackdropId = 4913;
// The roof panel: slope buttons 0.4, 0.6, 1.0 and the texture button frame.
const Sint32 kRoofSlopeLowId = 3610;
const Sint32 kRoofSlopeMidId = 3611;
const Sint32 kRoofSlopeHighId = 3612;
const Sint32 kRoofTextureFrameId = 3903;
// The roof panel's popup pictures: slopes and textures.
const Sint32 kRoofSlopesEntryId = 3605;
const Sint32 kRoofTexturesEntryId = 3606;
// Item pictures: an item without its own, and the starter catalogue's kinds
// (the terrain tools' three are 3600-3602).
const Sint32 kItemBlankId = 3910;
const Sint32 kItemTerrainRaiseId = 3600;
const Sint32 kItemTerrainLowerId = 3601;
const Sint32 kItemTerrainLevelId = 3602;
// The water tool's swimming pool, the build file's pool entry.
const Sint32 kItemPoolId = 3603;
const Sint32 kItemWallId = 3920;
const Sint32 kItemDoorId = 3921;
const Sint32 kItemWindowId = 3922;
const Sint32 kItemFloorId = 3923;
const Sint32 kItemWallpaperId = 3924;
const Sint32 kItemWaterId = 3925;
const Sint32 kItemStairsId = 3926;
const Sint32 kItemFireplaceId = 3927;
const Sint32 kItemPlantId = 3928;
// The budget dialog's OK button and the close button of small windows.
const Sint32 kDialogOkId = 4966;
const Sint32 kSmallCloseId = 30;
