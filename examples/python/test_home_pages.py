"""Every home page, one picture each: a table of cases that a scenario file cannot hold."""
import pytest

import varnel


@pytest.mark.parametrize("page", varnel.page_names)
def test_home_page(lab, snapshot, page):
    lab.page(page)
    lab.expect(screen="home", page=page)
    snapshot(lab, "page")
