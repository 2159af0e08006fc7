#!/usr/bin/env bash
# Settings of the current WINEPREFIX. Chinese text renders: the usual Chinese
# UI faces are replaced by WenQuanYi Micro Hei, and the Western UI faces link
# to it for the glyphs they lack. Programs run in a virtual desktop of
# 1280 x 800: windows get their frames without a window manager, and closing
# a window does not wait for one.
set -u
wqy="WenQuanYi Micro Hei"
for face in SimSun NSimSun 宋体 新宋体 SimHei 黑体 "Microsoft YaHei" "Microsoft YaHei UI" 微软雅黑; do
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d "$wqy" /f
done
for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "MS Sans Serif" "Microsoft Sans Serif" \
            Arial "Liberation Sans" System "Segoe UI"; do
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
    /v "$face" /t REG_MULTI_SZ /d "wqy-microhei.ttc,$wqy" /f
done
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 1280x800 /f
