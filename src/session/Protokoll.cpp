#include "session/Protokoll.h"
#include "session/frmProgrammverlauf.h"

#include <memory>

namespace globalVelmarisk {

namespace {
std::unique_ptr<frmProgrammverlauf> &fenster()
{
    static std::unique_ptr<frmProgrammverlauf> f;
    return f;
}
} // namespace

frmProgrammverlauf &Programmverlauf()
{
    auto &f = fenster();
    if (!f) {
        f = std::make_unique<frmProgrammverlauf>();
    }
    return *f;
}

void Protokoll(const QString &programmteil, const QString &text, const QString &parameter)
{
    Programmverlauf().ZeileEinfuegen(programmteil, text, parameter);
}

void ProgrammverlaufEntladen()
{
    auto &f = fenster();
    if (f) {
        f->Entladen();
        f.reset();
    }
}

} // namespace globalVelmarisk
