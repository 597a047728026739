"""The front end through the headless runner: the title farm with its music, links and Back key, and the
loading screen that waits for the interstitial or its countdown and then opens the next chapter."""
import re

from runner import main, node

# Canvas points of the title's buttons (their centres) and of a spot that is no button.
PLAY = '827 276'
STORE = '879 192'
DEVELOPER = '781 194'
COW = '400 300'
# Inside the store button at full size (half width 36) and, shrunk to 0.9, within a finger of its centre.
STORE_EDGE = '914.5 192'
BEYOND_STORE = '920.5 192'  # the store button's centre is at x 879.2

DETAILS = re.compile(r'^https://[a-z0-9.-]+/store/apps/details\?id=com\.tarnwick\.vellomar$')
DEVELOPER_PAGE = re.compile(r'^https://[a-z0-9.-]+/store/apps/developer\?id=Tarnwick$')
BUTTON_SOUND = 'CowSoundParticels/color_category_chancge-01.mp3'

# From a countdown of 8 in steps of 0.01 the loading screen shows 800 steps; the 801st call, one a
# frame, opens the next scene. Each step grows the bar by 1/8 of 0.01.
LOAD_STEPS = 801
BAR_STEP = 0.01 / 8
POLL_FRAMES = 30  # the interstitial poll runs every 0.5 s


def host_calls(r, call, **match):
    return r.of('host', call=call, **match)


def frames(events):
    return [e['frame'] for e in events]


def index_of(r, ev, **match):
    for i, e in enumerate(r.events):
        if e.get('ev') == ev and all(e.get(k) == v for k, v in match.items()):
            return i
    raise AssertionError('no %s event with %r' % (ev, match))


# --- title ---------------------------------------------------------------------------------------

def test_title_shows_banner_then_music_and_looping_moo(game):
    r = game.play('frames 1')
    assert r.code == 0, r.stderr
    assert len(host_calls(r, 'showAddBanner')) == 1
    assert not host_calls(r, 'hideAddBanner')
    stop = index_of(r, 'stopAllEffects')
    music = index_of(r, 'music', file='CowSoundParticels/background2.mp3', loop=True)
    moo = index_of(r, 'effect', file='CowSoundParticels/moo.wav', loop=True)
    # Effects still playing from an earlier scene stop before the music and the moo start again.
    assert stop < music < moo
    assert len(r.of('stopAllEffects')) == 1
    assert len(r.of('music')) == 1 and len(r.of('effect')) == 1


def test_back_on_title_asks_for_exit_dialogue_once_per_press(game):
    r = game.play('''
        wait 0.5
        dump
        back
        wait 0.5
        back
        back
        wait 0.5
        dump
        expect scene MainScene
    ''')
    assert r.code == 0, r.stderr
    asked = frames(host_calls(r, 'showExitDialogue'))
    told = frames([e for e in r.of('log') if e['text'] == 'You pressed back button'])
    assert asked == told == [30, 60, 60]
    # The dialogue is asked for before the line is logged, press by press.
    for i in [i for i, e in enumerate(r.events) if e.get('ev') == 'host' and e['call'] == 'showExitDialogue']:
        assert r.events[i + 1] == dict(ev='log', text='You pressed back button', frame=r.events[i]['frame'],
                                       t=r.events[i]['t'])
    assert r.scenes() == ['MainScene']
    before, after = r.trees()
    assert node(after, 'tractor')['x'] > node(before, 'tractor')['x'], 'the title stopped moving'


def test_link_buttons_open_store_pages_and_title_stays(game):
    # (what, taps after a wait of 1 s, the pages asked for in order)
    cases = [
        ('store button', 'tap %s' % STORE, [DETAILS]),
        ('store button twice', 'tap %s\nwait 0.3\ntap %s' % (STORE, STORE), [DETAILS, DETAILS]),
        ('developer button', 'tap %s' % DEVELOPER, [DEVELOPER_PAGE]),
        ('the cow is no button', 'tap %s' % COW, []),
        ('store edge at full size', 'tap %s' % STORE_EDGE, [DETAILS]),
        # The button is smaller than a finger: a touch counts within 80 points around its centre,
        # whatever the pulse makes of its box, and no farther.
        ('store edge while the pulse shrinks it', 'wait 0.5\ntap %s' % STORE_EDGE, [DETAILS]),
        ('beyond a finger from the store button', 'tap %s' % BEYOND_STORE, []),
    ]
    for what, taps, pages in cases:
        r = game.play('wait 1\n%s\nwait 0.5\nexpect scene MainScene' % taps)
        assert r.code == 0, (what, r.stderr)
        urls = [e['arg'] for e in host_calls(r, 'openURL')]
        assert len(urls) == len(pages) and all(p.match(u) for p, u in zip(pages, urls)), (what, urls)
        assert len(r.of('effect', file=BUTTON_SOUND)) == len(pages), what
        assert r.scenes() == ['MainScene'], (what, r.scenes())
    # Both pages live on the same store host.
    r = game.play('wait 1\ntap %s\ntap %s' % (STORE, DEVELOPER))
    hosts = {u['arg'].split('/')[2] for u in host_calls(r, 'openURL')}
    assert len(hosts) == 1, hosts


def test_play_leads_through_a_fresh_loading_screen_to_cow_selection(game):
    r = game.play('''
        wait 3
        tap %s
        dump
        wait 16
        expect scene SelectionScene
    ''' % PLAY)
    assert r.code == 0, r.stderr
    assert r.scenes() == ['MainScene', 'LoadScene', 'SelectionScene']
    load = r.first('scene', name='LoadScene')
    tapped = load['frame']
    assert tapped == 180
    sound = index_of(r, 'effect', file=BUTTON_SOUND)
    request = index_of(r, 'host', call='requestNewInterstitial')
    assert sound < request < r.events.index(load)
    # A 1 s fade to the loading screen, which starts from an empty bar.
    assert r.first('entered', name='LoadScene')['frame'] - tapped in (60, 61)
    (tree,) = r.trees()
    assert node(tree, 'bar')['scale'][0] == 0
    # The fade begins on the frame after the tap and the countdown's first step on the next one.
    selection = r.first('scene', name='SelectionScene')
    assert selection['frame'] == tapped + 1 + LOAD_STEPS
    # Nothing on the way stops the moo.
    assert [e for e in r.of('stopAllEffects') if e['frame'] > 0 and e['frame'] < selection['frame']] == []


# --- loading screen ------------------------------------------------------------------------------

def test_loading_screen_waits_out_its_countdown_when_no_interstitial_closes(game):
    for ads in ('none', 'never-closes'):
        r = game.play('''
            frames 10
            dump
            frames 790
            dump
            frames 20
            expect scene SelectionScene
        ''', start='LoadScene', ads=ads)
        assert r.code == 0, (ads, r.stderr)
        selection = r.first('scene', name='SelectionScene')
        assert selection['frame'] == LOAD_STEPS, ads
        assert abs(selection['t'] - 13.35) < 1e-6, ads
        assert r.first('entered', name='SelectionScene')['frame'] == LOAD_STEPS + 6, ads  # a 0.1 s fade
        early, late = r.trees()
        assert abs(node(early, 'bar')['scale'][0] - 9 * BAR_STEP) < 1e-6, ads
        full = node(late, 'bar')['scale'][0]
        assert 0.998 < full < 1, (ads, full)  # drawn nearly to full length
        assert frames(host_calls(r, 'requestNewInterstitial')) == [0], ads
        polls = frames(host_calls(r, 'isInterstialOpen'))
        assert polls == list(range(POLL_FRAMES, LOAD_STEPS, POLL_FRAMES)), (ads, polls)
        assert frames(host_calls(r, 'isInterstialClosed')) == polls, ads
        shows = frames(host_calls(r, 'showAdmobInterstitial'))
        if ads == 'none':
            assert shows == [], 'the host has no such method'
        else:
            assert shows == [POLL_FRAMES], 'asked to show once, until it is on screen'
        assert not [e for e in r.of('host') if 'Banner' in e['call'] and e['frame'] < LOAD_STEPS], ads


def test_loading_screen_leaves_at_the_poll_that_sees_the_interstitial_closed(game):
    # (ads mode, the frame of the poll that finds it closed)
    for ads, leave in (('closes-after:0', POLL_FRAMES), ('closes-after:2', 5 * POLL_FRAMES)):
        r = game.play('''
            frames %d
            dump
            frames 20
            expect scene SelectionScene
        ''' % (leave - 1), start='LoadScene', ads=ads)
        assert r.code == 0, (ads, r.stderr)
        assert r.first('scene', name='SelectionScene')['frame'] == leave, ads
        closed = host_calls(r, 'isInterstialClosed')
        assert [e['result'] for e in closed] == [False] * (len(closed) - 1) + [True], ads
        assert frames(closed) == list(range(POLL_FRAMES, leave + 1, POLL_FRAMES)), ads
        assert frames(host_calls(r, 'showAdmobInterstitial'))[0] == POLL_FRAMES, ads
        assert max(frames(host_calls(r, 'isInterstialOpen'))) == leave, 'a poll ran after leaving'
        (tree,) = r.trees()
        assert abs(node(tree, 'bar')['scale'][0] - (leave - 2) * BAR_STEP) < 1e-6, ads


def test_loading_screen_ignores_touches_and_back(game):
    r = game.play('''
        wait 1
        tap %s
        tap 480 131
        drag 300 131 700 131
        back
        wait 1
        back
        expect scene LoadScene
        wait 12
        expect scene SelectionScene
    ''' % PLAY, start='LoadScene')
    assert r.code == 0, r.stderr
    assert not r.logs('You pressed back button')
    assert not host_calls(r, 'showExitDialogue') and not host_calls(r, 'openURL')
    assert not [e for e in r.of('effect') if e['frame'] < LOAD_STEPS]
    assert r.first('scene', name='SelectionScene')['frame'] == LOAD_STEPS


def test_background_pauses_music_and_time(game):
    r = game.play('''
        wait 1
        dump
        background
        wait 3
        dump
        foreground
        wait 1
        dump
    ''')
    assert r.code == 0, r.stderr
    assert frames(r.of('musicPause')) == [60] and frames(r.of('musicResume')) == [60]
    before, away, back = r.trees()
    for name in ('tractor', 'fan', 'titleText'):
        assert node(away, name) == node(before, name), name + ' moved in the background'
    assert node(back, 'tractor')['x'] > node(away, 'tractor')['x']

    # The loading screen's countdown holds while the app is away.
    r = game.play('''
        wait 1
        background
        wait 5
        foreground
        wait 13
    ''', start='LoadScene')
    assert r.code == 0, r.stderr
    selection = r.first('scene', name='SelectionScene')
    assert selection['frame'] == LOAD_STEPS and abs(selection['t'] - 13.35) < 1e-6


main(globals())
