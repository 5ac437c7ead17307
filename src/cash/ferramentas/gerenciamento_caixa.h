#pragma once
// The manager's cash-day tools: putting the station back on an earlier cash day and renumbering a
// day's shifts. The reopening never touches the computer's clock: it sets the business clock's date
// override and the main window's "reopened" flag, both cleared by the next closing. The register's
// change (reopened, or opened afresh) and its log row are one transaction under the station's
// opening lock, and a day is never reopened while another register of the station is open. A
// commit whose answer was lost with the connection is read back (the register reopened or opened,
// the day's rows on shift 1) and reported done.

#include "platform/acesso/controle_acesso.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QString>
#include <QStringList>

#include <optional>

namespace UFuncoesCaixa {

extern const QString kPerguntaSemAbertura;  // "Não Existe abertura de caixa nessa Data!\rDeseja Abrir o Caixa?"
extern const QString kTurnoCorrigido;       // "Turno Corrigido com Sucesso!"

enum class SituacaoDia { Fechado, Aberto, SemAbertura };

// The day's last shift on the station (turno 0 when the day has no register).
struct DiaCaixa {
    SituacaoDia situacao = SituacaoDia::SemAbertura;
    int numero = 0;
    int turno = 0;
};
DiaCaixa LerDiaCaixa(QSqlDatabase db, const QDate& data, int estacao);

struct ResultadoReabertura {
    bool feito = false;     // false: a day without a register and the answer was No
    int turno = 0;          // the station's shift from now on
    QStringList mensagens;  // what the window shows, in order
};

// Reopens the day's last shift, finds it open, or (abrirNovo: the answer to kPerguntaSemAbertura)
// opens the day with shift 1; then the business day is `data` and vTurno the shift. ECaixa when
// another register of the station is open, naming it, or without a manager's checked session
// (kSemGerenteReabertura, the window's message: the window asks for the manager's password);
// nothing changes then. idUsuario and login name who acts, in the log.
ResultadoReabertura ReabrirDiaCaixa(QSqlDatabase db, const QDate& data, int estacao, bool abrirNovo,
                                    const std::optional<platform::SessaoUsuario>& gerente, int idUsuario,
                                    const QString& login);
extern const QString kSemGerenteReabertura;  // "Senha Inválida"

// Every register, sale and cash movement of the station on the day goes to shift 1, in one transaction.
void AjustarTurnos(QSqlDatabase db, const QDate& data, int estacao);

// One of the lists "Ajusta Turno" shows for a station's day, with its shifts: the registers, the
// cash postings or the sales, with the window's column titles.
class ModeloTurno : public QSqlQueryModel {
public:
    enum class Lista { Caixas, Movimentos, Vendas };
    ModeloTurno(Lista lista, QObject* pai) : QSqlQueryModel(pai), lista_(lista) {}
    void Listar(QSqlDatabase db, const QDate& data, int estacao);

private:
    Lista lista_;
};

}  // namespace UFuncoesCaixa
