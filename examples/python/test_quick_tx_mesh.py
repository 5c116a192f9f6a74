"""A Quick TX question to a bot two hops away, and its verified answer on the device."""


def test_bot_answers_over_two_hops(mesh, snapshot):
    air = mesh("scenarios/mesh/bot-answer-two-hops.yaml")
    anna = air.node("Anna")
    anna.page("Messages")
    anna.key("enter", "enter", "down", "down", "enter", "enter", "enter")
    anna.wait_text("VERIFIED", timeout="60s")
    snapshot(anna, "verified")
    air.expect_radio({"sent-by": {"Anna": 1, "Meteo": 2}})
    air.wait("5s")  # the last forwards: each node listens before it talks, so they come one by one
    # The answer names the question it answers; every node that heard it passed it on once.
    answer = [entry for entry in air.log if entry["event"] == "tx" and entry.get("answers")]
    assert sorted(entry["node"] for entry in answer) == ["Anna", "Ben", "Hill", "Meteo"]
    assert all(entry["text"] == "21 C, dry" and entry["answers"]["origin"] == "Anna" for entry in answer)
