"""Branching from a saved mid-point instead of replaying the way there."""
import varnel


def test_each_answer_from_the_same_waiting_screen():
    lab = varnel.Lab()
    lab.page("Messages")
    lab.key("enter", "enter")
    lab.key("down", times=2)
    lab.key("enter", "enter", "enter")  # #Varnel, Meteo, send
    lab.wait("1s")
    lab.expect_text("WAITING FOR REPLY...")
    waiting = lab.save()

    for verified in (True, False):
        branch = varnel.Lab.from_state(waiting)
        branch.receive(channel="Varnel", **{"from": "NOSRV"}, text="Meteo: 18 C, trocken",
                       authenticated=verified, transport=verified, query=verified)
        branch.wait("1s")
        assert branch.has_text("VERIFIED RESPONSE 1/1") == verified
    lab.wait("1s")
    assert lab.has_text("WAITING FOR REPLY...")  # the original went on untouched
