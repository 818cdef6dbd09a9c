// Resource ids of the people panel's pictures, read by People.RT.
// The tab buttons' strips (four frames in a row).
const Sint32 kPeopleTabMotivesId = 4500;
const Sint32 kPeopleTabPersonalityId = 4501;
const Sint32 kPeopleTabHouseId = 4502;
const Sint32 kPeopleTabJobId = 4503;
const Sint32 kPeopleTabRelationshipsId = 4504;
// The mood meter: five rows a level, growing up (good) or down (bad).
const Sint32 kPeopleGoodMoodId = 4506;
const Sint32 kPeopleBadMoodId = 4510;
// The bar meters: house, job or school progress, family friends.
const Sint32 kPeopleHouseMeterId = 4800;
const Sint32 kPeopleJobMeterId = 4801;
const Sint32 kPeopleFriendsMeterId = 4802;
// Bars of 4 pixels a point: fills and backs of traits, skills and ratings.
const Sint32 kPeopleBarFillId = 4900;
const Sint32 kPeopleSkillFillId = 4901;
const Sint32 kPeopleTraitBackId = 4903;
const Sint32 kPeopleBarBackId = 4919;
const Sint32 kPeopleSkillBackId = 4920;
// Career icons: four columns by twelve careers (the last is school).
const Sint32 kPeopleCareersId = 4905;
// Behind the mood meter and the bar meters.
const Sint32 kPeopleDecorationId = 4911;
// The frame over the highlighted person's face.
const Sint32 kPeopleHighlightId = 4601;
// Relationship marks: the heart (a second value) at the bottom left, mutual
// friends at the bottom right.
const Sint32 kPeopleFriendMarkId = 4105;
const Sint32 kPeoplePartnerMarkId = 4106;
// The biography editor's text area.
const Sint32 kPeopleTextAreaId = 4991;
// The relationship page arrows (four frames each).
const Sint32 kPeoplePageBackId = 104;
const Sint32 kPeoplePageForwardId = 105;
