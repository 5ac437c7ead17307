#pragma once
// Bank slips made from open receivables: one slip for the whole list, or one per receivable. The
// settings are confirmed first and the title numbers taken from the account's counter before the
// transaction; in it the receivables are locked in key order and must still be open and off any
// slip with the amounts shown (else refused by name, nothing written); then the slip rows and the
// links. A run stores all of its slips or none, and no slip row without receivables; a run whose
// commit's answer was lost is read back by its slip rows and given back as done.

#include "finance/slips/montador_boleto.h"
#include "platform/exception.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace Boletos {

// An open receivable off any slip, as the list shows it.
struct ReceberCandidato {
    int lancamento = 0;
    int codigoCliente = 0;
    QString nomeCliente;
    QDate emissao, vencimento;
    QString abc;
    int documento = 0;  // 0 when null
    Currency valor;
    QString historico;
};

// The window's date choice: every open receivable (as the window opens), those due up to today, or a period.
enum class DatasCandidatos { Todas, VencidasAteHoje, Periodo };

// Of the fixed revenues of a department: every one, the active ones only, or the inactive ones.
enum class SituacaoReceitasFixas { Todas, Ativas, Desativas };

struct FiltroCandidatos {
    QDate de, ate;          // due dates, or issue dates with porEmissao (DatasCandidatos::Periodo)
    int cliente = 0;        // 0: every customer
    bool somenteReceitasFixas = false;  // the receivables of one department's fixed revenues
    DatasCandidatos datas = DatasCandidatos::Periodo;
    QDate hoje;             // DatasCandidatos::VencidasAteHoje
    bool porEmissao = false;
    int departamento = 0;   // required with somenteReceitasFixas
    SituacaoReceitasFixas situacao = SituacaoReceitasFixas::Todas;
};

// The candidates (received 'N', not on a slip: gerar_boleto 'N' or, from older releases, null), by
// customer, due date and issue date. ECriacaoBoleto for a period whose end lies before its start,
// without one of its dates, or for fixed revenues without their department.
std::vector<ReceberCandidato> Candidatos(QSqlDatabase db, const FiltroCandidatos& f);

// The name of a customer or a department by its code, as the filter's name boxes show it
// (nullopt: no such code).
std::optional<QString> NomeClienteCriacao(QSqlDatabase db, int codigo);
std::optional<QString> NomeDepartamentoCriacao(QSqlDatabase db, int codigo);

class ECriacaoBoleto : public Exception {
public:
    using Exception::Exception;
};

struct PedidoCriacao {
    std::vector<ReceberCandidato> lista;
    bool umBoleto = true;    // "Gerar apenas um boleto."
    QDate vencimento;        // the one slip's due date
    AjustesBoleto ajustes;   // confirmed in the settings dialog
    int estacao = 0;
    QDate hoje;
};

struct ResultadoCriacao {
    std::vector<int> boletos;          // boletos.lancamento, in list order
    std::vector<qint64> nossosNumeros;
};

// The question the window asks before a one-slip run whose list holds more than one customer
// (empty when there is nothing to ask).
QString PerguntaOutroCliente(const PedidoCriacao& p);

// The run. ECriacaoBoleto with the message to show for an empty list, a missing due date or
// account, a setting longer than its column (the field named), or a receivable received, put on a
// slip or changed since it was listed.
ResultadoCriacao CriarBoletos(QSqlDatabase db, const PedidoCriacao& p);

// The bank accounts a slip is drawn on, by code, as the creation window offers them.
struct ContaCriacao {
    int codigo = 0;
    QString numero, digitoAgencia, nome, banco, agencia;
};
std::vector<ContaCriacao> ContasDaCriacao(QSqlDatabase db);

}  // namespace Boletos
