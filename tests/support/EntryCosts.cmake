# The seconds each release test entry takes in a whole run (from the test
# command's per-entry list, scripts/slowest-tests.sh: its processor seconds,
# or half its wall seconds where that is more, as for the journeys, which
# also wait on the X server and the wall's clock). CTest starts the costliest
# entries first, so that the journeys' waits overlap the test programs' work
# and no long entry is left running alone at the end while the other
# processor idles. A fresh clone has nothing else to go by; CTest prefers its
# own record of a build folder's last run once there is one
# (Testing/Temporary/CTestCostData.txt). An entry not listed keeps the cost
# its folder gives it (tova_test_folder); the sanitizer build's entries keep
# theirs (TOVA_TEST_SHARD_COST_<dir>).
set(tova_release_entry_costs
  test_shell/2=279 test_shell/4=243 test_shell/5=202 window_holds_journey_neighbourhood=172
  window_holds_journey_lot=156 test_shell/1=154 test_shell/3=129 test_houseview/1=97
  person_seams_journey_default=96 person_seams_journey_low=86 test_houseview/3=86
  window_holds_journey_build=79 head_turn_journey_default=65 catalog_journey=60 tutorial_journey=58
  test_houseview/2=56 build_journey=55 language_journey=55 files_journey=48 view_light_journey=45
  test_neighborhood/3=44 live_mode_journey=43 head_turn_journey=42 test_simulation/1=39 real_input_journey=36
  test_neighborhood/2=35 test_neighborhood/1=35 shell_journey=34 damaged_hood_journey=32
  panel_seams_journey=30 test_shell/FamilyTestRun=28 test_shell/Starter_TovaHouseholdSave_Lot3=27
  test_simulation/2=27 test_shell/Starter_TovaHouseholdSave_Lot1=26 cost_readout_journey=26
  save_tools_journey=25 test_houseview/HouseViewerLot.LotviewDrawsTheStarterHouses=25 inset_journey=25
  test_character/2=22 test_sound/1=19 test_shell/Starter_TovaHouseholdSave_Lot5=19 launcher_journey=18
  keys_and_boxes_journey_neighbourhood=18 keys_and_boxes_journey_lot=18 options_rest_journey=18
  test_houseview/SpriteviewRows=16 test_neighborhood/TovaFamilyImport=15 mood_journey=15
  test_neighborhood/TovaStartupQuestions=15 test_artbake/2=13 album_journey=11 test_artbake/1=11
  test_shell/TovaWork=10 test_character/1=10 test_windows/2=8 test_shell/TovaJourney=8 lot_popup_journey=7
  test_sound/2=7 test_platform/1=6 resting_tip_journey=6 test_windows/1=6 test_gamedata/1=6 journey_library=6
  test_shell/TovaConsoleTable=6 report_box_journey=5 test_world/1=5 test_neighborhood/FamilyFileHouse=5
  test_tools/1=5 run_player_root=4 test_tools/2=4 test_platform/2=4 test_vekpatch/2=3 test_gamedata/2=3
  test_shell/TovaSound.AWholeDayOfTheJourneyAsksForNoUnmappedSound=3 test_ui/2=3 test_world/2=2
  test_neighborhood/TovaFamilyImportAnswers=2
  test_shell/TovaSaveProgram.OnlyThePlayersChangesMakeQuittingAskAboutSaving=2 test_ui/1=2 test_launcher/2=2
  test_framework/1=1 test_vekpatch/1=1 test_launcher/1=1
)

# tova_entry_costs(TESTS...): the costs above on those of the tests named.
function(tova_entry_costs)
  if(TOVA_SANITIZE)
    return()
  endif()
  foreach(pair ${tova_release_entry_costs})
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 entry)
    list(GET pair 1 seconds)
    if(entry IN_LIST ARGN)
      set_tests_properties(${entry} PROPERTIES COST ${seconds})
    endif()
  endforeach()
endfunction()
