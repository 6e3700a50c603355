. "$HELPERS"
[ -n "${XFT_DPI:-}" ] && xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi: $XFT_DPI"
[ -n "${LARGE:-}" ] && cp /tmp/corners-x/large/kdeglobals "$XDG_CONFIG_HOME/"
printf 'START-OF-LOG: 3.0\r\n' > short.log
start_program short.log
import -window "$MAIN" /tmp/corners-x/main-$TAG.png
xdotool key F9
Q=$(wait_for_window QSO)
sleep 0.6
import -window "$Q" -frame /tmp/corners-x/qso-$TAG.png
xdotool key Escape
sleep 0.3
activate "$MAIN"
xdotool key alt+h a
A=$(wait_for_window 'About Vorlisk')
sleep 0.6
import -window "$A" -frame /tmp/corners-x/about-$TAG.png
xdotool key Escape
stop_program
