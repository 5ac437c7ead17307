#pragma once
// The main window's tools that do their work themselves: the monthly stock snapshot, zeroing the
// stock, the SNGPC inventory cycle and the voiding of NFC-e numbers. Each posting is one
// transaction; questions and passwords are asked by the caller before it runs.

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace shell {

// Takes the stock snapshot of the month once: true when this call took it. Two stations starting
// together take one (an advisory lock holds the check and the insert together).
bool GeraPosicaoEstoqueAtualMes(QSqlDatabase db, const QDate& hoje);
// The stock snapshot of one date: that date's rows replaced by one row per active product, in the
// caller's transaction (or one of its own), under the snapshot job's advisory lock.
void GravaPosicaoEstoque(QSqlDatabase db, const QDate& data);

// Zeroes every product's stock, keeping an audit copy of the products that had stock and a manager
// log row, in one transaction. The manager release is the caller's. The work is the products'
// stock service's (every change with its history row), which the program sets; unset, the call
// raises and nothing changes.
using FuncaoZerarEstoque =
    std::function<int(QSqlDatabase db, const QString& usuario, const QString& gerente, int idUsuario)>;
void DefinirZerarEstoque(FuncaoZerarEstoque funcao);
int ZerarEstoque(QSqlDatabase db, const QString& usuario, const QString& gerente, int idUsuario);

// The SNGPC inventory of a store: state in parametros_nota (every row of the store moves together).
struct EstadoInventario {
    QString situacao;    // "A" open, "F" closed, empty: never opened
    QString confirmado;  // "S" / "N"
    int abertura = 0;    // the log row of the latest opening (0: none), telling one open period from the next
};
EstadoInventario LerInventario(QSqlDatabase db, int estacao, int loja);
// Opening and closing read the station's state again under the store's rows' lock, after the
// command's questions: found open (opening) or closed (closing) meanwhile at another station, or a
// closing whose period (`lido`, read before the questions) was closed and opened again, writes
// nothing and returns the text that says why; an empty text is done.
QString AbrirInventario(QSqlDatabase db, int estacao, int loja, const QDate& hoje);
QString FecharInventario(QSqlDatabase db, int estacao, int loja, bool deletarInventario, const EstadoInventario& lido);
// The SNGPC password (stored protected; an old clear value is still compared).
bool ConfereSenhaSngpc(const QString& digitada, const QString& armazenada);
// No SNGPC password stored (a new installation): nothing typed can match, so the operation says
// where the owner sets it (TextoSemSenhaSngpc) instead of refusing as a wrong password.
bool SemSenhaSngpc(const QString& armazenada);
QString TextoSemSenhaSngpc();
// The warning text from the transmission log.
QString TextoAvisoSngpc(QSqlDatabase db);

// The NFC-e component's voiding request, as the tool uses it.
class ComponenteInutilizacao {
public:
    virtual ~ComponenteInutilizacao() = default;
    struct Resposta {
        int cStat = 0;
        QString xMotivo, protocolo, xml;
    };
    virtual Resposta Inutilizar(const QString& cnpj, const QString& justificativa, int ano, int modelo, int serie,
                                qint64 inicio, qint64 fim) = 0;
    int timeoutMs = 60000;
};

// Voids the range: validates it, refuses a used one, raises the component's time-out for the
// request and restores it, and records an answer 102 on the second connection. The range's numbers
// are held in the series' journal while the request is out (a refusal gives them back), so a sale
// never takes one of them; another station's voiding of the series meanwhile is refused, nothing
// sent. Returns the message for the user.
QString InutilizarNumeracao(QSqlDatabase db, QSqlDatabase dbRegistro, ComponenteInutilizacao& comp,
                            const QString& inicio, const QString& fim, const QString& justificativa,
                            const QString& cnpj, int serie, int ano);

}  // namespace shell
