#pragma once
// A supervisor's corrections of one employee's time records over a period: the rows listed, a
// cell of `data`, `horai` or `horas` written back by itself (by `lancamento`), a row deleted, and a
// forgotten day added as its "A" and "P" rows. `horai_real` and `horas_real` keep what was first
// recorded. Times are read by the clock's value type: a text that is no time is refused naming the
// field, and nothing is written.

#include "platform/interlocutor.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

namespace ponto {

struct LinhaManutencao {
    int lancamento = 0;
    QDate data;
    QString horai;
    QString horas;
    QString descricao;
    QString status;
};

class ManutencaoHoras {
public:
    explicit ManutencaoHoras(QSqlDatabase db) : db_(db) {}

    // The code typed: its name, or the warning (nothing when the code is empty or not found).
    std::optional<QString> BuscarFuncionario(const QString& codigo);

    // "Avançar": the code and the period checked (each refusal a warning; `foco` the field to focus:
    // "codigo", "dataini", "datafim"), then the rows read.
    bool Avancar(const QString& codigo, const QString& dataIni, const QString& dataFim, QString* foco = nullptr);
    int Codigo() const { return codigo_; }
    QString Nome() const { return nome_; }
    const QList<LinhaManutencao>& Linhas() const { return linhas_; }
    void Ler();

    // A cell of the grid written to its row: "data" (dd/MM/yyyy), "horai" or "horas". False after
    // the refusal was shown; the row is then as it was. A row deleted meanwhile (by another station
    // or the month's computation) is said, and the rows are read again; so is its deletion.
    bool Alterar(int lancamento, const QString& coluna, const QString& valor);
    void Apagar(int lancamento);

    // The inclusion dialog's "&Confirma": the day's "A" pair and "P" pair (a pair whose start is
    // empty is left out; an existing row of that status is told and kept). False when refused. A
    // commit whose answer was lost is read back by the day's rows (EDesfechoIncerto when it cannot be).
    bool Incluir(const QString& data, const QString& inicio, const QString& saidaAlmoco, const QString& retornoAlmoco,
                 const QString& fim);

    // Who the refusals are told to (the program's boxes unless the form hands another).
    void usarInterlocutor(platform::Interlocutor& i) { interlocutor_ = &i; }
    platform::Interlocutor& interlocutor() const { return *interlocutor_; }

private:
    void apagadoMeioTempo();
    QSqlDatabase db_;
    int codigo_ = 0;
    QString nome_;
    QDate de_, ate_;
    QList<LinhaManutencao> linhas_;
    platform::Interlocutor* interlocutor_ = &platform::caixas();
};

// A date typed as dd/MM/yyyy (mask blanks allowed): nothing when it is empty or no date.
std::optional<QDate> DataDigitada(const QString& texto);
// A time typed in a masked edit: nothing for an empty edit, the HH:MM:SS text, or the refusal
// naming the field (`erro`).
std::optional<QString> HoraDigitada(const QString& texto, const QString& campo, QString* erro);

}  // namespace ponto
