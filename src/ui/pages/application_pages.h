#pragma once

class CPomtrixToolsRIZIduduProjApp;

// Hands the application object the pages it runs: the main page and the About box.
void HandPagesTo(CPomtrixToolsRIZIduduProjApp& app);
