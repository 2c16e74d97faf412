cmake_minimum_required(VERSION 3.25)
# The layer check over a small tree with known faults: it must fail and name each one, and
# only those. Run with cmake -DPRUEFUNG=<PruefeSchichten.cmake> -DQT=<Qt include root> -P <this>.
get_filename_component(hier "${CMAKE_SCRIPT_MODE_FILE}" DIRECTORY)
execute_process(
    COMMAND "${CMAKE_COMMAND}" -DQUELLE=${hier}/beispiel -DQT=${QT} -P "${PRUEFUNG}"
    RESULT_VARIABLE ergebnis
    OUTPUT_VARIABLE ausgabe
    ERROR_VARIABLE ausgabe)

set(erwartet
    "cli/Systempfad.cpp: \"ui/tooltip/ZerlegeTag.h\" is in ui/tooltip, which cli may not include from"
    "cli/Systempfad.cpp: \"platform/Systempfad.h\" is in platform, which cli may not include from"
    "cli/Systempfad.cpp: <QString> is QtCore, which cli does not link"
    "cli/ZuViel.cpp: \"platform/Erlaubt.h\" is in platform, which cli may not include from"
    "cli/ZuViel.cpp: <QString> is QtCore, which cli does not link"
    "core/analyse/MitWidgets.cpp: <QWidget> is QtWidgets, which core/analyse does not link"
    "core/analyse/MitWidgets.cpp: <QtWidgets/QLabel> is QtWidgets, which core/analyse does not link"
    "core/analyse/MitWidgets.cpp: <QImage> is QtGui, which core/analyse does not link"
    "core/analyse/NachOben.cpp: \"core/dokument/Dokumentart.h\" is in core/dokument, which core/analyse may not include from"
    "core/cipher/MitQt.cpp: <QString> is QtCore, which core/cipher does not link"
    "core/cipher/NachOben.cpp: \"platform/Plattform.h\" is in platform, which core/cipher may not include from"
    "core/dokument/MitQt.cpp: <QByteArray> is QtCore, which core/dokument does not link"
    "core/dokument/NachOben.cpp: \"platform/Erlaubt.h\" is in platform, which core/dokument may not include from"
    "core/dokument/Systempfad.cpp: \"platform/Systempfad.h\" is in platform, which core/dokument may not include from"
    "platform/NachOben.cpp: \"ui/main/frmHaupt.h\" is in ui/main, which platform may not include from"
    "platform/Relativ.cpp: \"../ui/main/frmHaupt.h\" is in ui/main, which platform may not include from"
    "platform/Tooltip.cpp: \"ui/tooltip/ZerlegeTag.h\" is in ui/tooltip, which platform may not include from"
    "platform/Tooltip.cpp: \"ui/tooltip/TipInfo.h\" is in ui/tooltip, which platform may not include from"
    "ui/about/Zurueck.cpp: \"ui/main/frmHaupt.h\" is in ui/main, which ui/about may not include from"
    "ui/common/NachOben.cpp: \"ui/main/frmHaupt.h\" is in ui/main, which ui/common may not include from"
    "ui/main/Innereien.cpp: \"ui/tooltip/frmToolTip.h\" is in ui/tooltip, which ui/main may not include from"
    "ui/main/Innereien.cpp: \"ui/about/frmInfo.hpp\" is in ui/about, which ui/main may not include from"
    "ui/main/Innereien.cpp: \"ui/start/Programmstart.h\" is in ui/start, which ui/main may not include from"
    "ui/main/NachOben.cpp: \"app/Start.h\" is in app, which ui/main may not include from"
    "ui/start/Innereien.cpp: \"ui/main/EditorFeld.h\" is in ui/main, which ui/start may not include from"
    "ui/tooltip/Nachbar.cpp: \"ui/about/frmInfo.h\" is in ui/about, which ui/tooltip may not include from")

set(fehler "")
if(ergebnis EQUAL 0)
    string(APPEND fehler "the check passed a tree with faults\n")
endif()
string(REPLACE "\n" ";" zeilen "${ausgabe}")
set(gemeldet "")
foreach(zeile IN LISTS zeilen)
    if(zeile MATCHES "^[a-z]+/.*\\.(h|cpp): ")
        list(APPEND gemeldet "${zeile}")
    endif()
endforeach()
foreach(e IN LISTS erwartet)
    if(NOT e IN_LIST gemeldet)
        string(APPEND fehler "not reported: ${e}\n")
    endif()
endforeach()
foreach(g IN LISTS gemeldet)
    if(NOT g IN_LIST erwartet)
        string(APPEND fehler "reported, but allowed: ${g}\n")
    endif()
endforeach()
if(NOT fehler STREQUAL "")
    message(FATAL_ERROR "${fehler}--- output of the check:\n${ausgabe}")
endif()
list(LENGTH erwartet anzahl)
message("the check names each of the ${anzahl} planted faults and nothing else")
