#!/usr/bin/env bash
# Makes Chinese text render in the current WINEPREFIX: the usual Chinese UI
# faces are replaced by WenQuanYi Micro Hei, and the Western UI faces link to
# it for the glyphs they lack.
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
