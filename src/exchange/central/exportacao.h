#pragma once
// One store's day sent to the central server. The store's CNPJ is trimmed once and that one value
// serves the store look-up, the already-exported checks (a row of the day in any table the run
// copies, so a day the cash-and-sales mode sent is not copied again) and the rows. The copy is one SERIALIZABLE
// transaction on the central database, taken after a central lock on CNPJ and date, so a second
// run of one store and day waits for the first and then finds its rows; each table goes by one
// COPY FROM STDIN (round trips per table constant), the local tables read as one picture of the
// day (a sale posted meanwhile on another station goes whole or not at all). The register sessions left open are closed,
// when the user agrees, only up to the exported date and before today, each totalled and closed by
// a guarded update in one local transaction, and named. Cash-and-sales-only mode: each day of the
// period that none of the four tables holds for this CNPJ gets them, a transaction a day; days
// already there are listed and left alone. A new central database gets what it lacks (the stores'
// table with this store, the consolidation tables) and the same run copies; the result tells what
// was created and copied.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace exchange {

inline const QString kMsgSemConexaoCentral = QStringLiteral("Não foi possivel conectar ao Servidor remoto!");
inline const QString kMsgLojaAusente = QStringLiteral("Loja não encontrada no Servidor! Verifique o CNPJ");
inline const QString kMsgSemCnpjCentral = QStringLiteral(
    "O CNPJ desta loja não está informado nos parâmetros (CNPJ do emitente); informe-o antes de exportar os dados.");
inline const QString kMsgSemCaixa = QStringLiteral("Nenhum Caixa Foi Aberto na Data Selecionada");
inline const QString kPerguntaFecharCaixas =
    QStringLiteral("O Sistema Possui Caixas que não foram Fechados  nessa Data! Deseja Realizar o Fechamento?");
inline const QString kMsgTabelasCriadas = QStringLiteral("As Tabelas Acabaram de Ser Criadas, ") + u'\n' +
                                          QStringLiteral(" você tem que fechar o sistema e abrir  novamente para continuar! ");
inline const QString kMsgJaExportado = QStringLiteral("Dados dessa data já Exportados! ");
inline const QString kMsgErroExportar = QStringLiteral("Ocorreu um erro ao tentar Exportar:");
inline const QString kMsgExportado = QStringLiteral("Transferência concluída com Sucesso!");

// What the export tells and asks while it runs (every member optional).
struct HostExportacao {
    std::function<void(const QString& rotulo, const QString& tabela)> etapa;
    std::function<void(int feitos, int total)> progresso;
    std::function<bool(const QString& pergunta)> pergunta;
    // After a table's rows were sent, inside the central transaction (tests cut the connection here).
    std::function<void(const QString& tabela)> aposTabela;
    QDate hoje = QDate::currentDate();
};

// TabelasCriadas is no longer reached (the run that creates the tables copies too); kept for callers.
enum class SituacaoExportacao { SemConexao, LojaAusente, SemCaixa, TabelasCriadas, JaExportado, Falha, Exportado };

struct ResultadoExportacao {
    SituacaoExportacao situacao = SituacaoExportacao::Falha;
    QString mensagem;
    QStringList caixasFechados;       // "Caixa 3 da estação 1 de 04/03/2024"
    QList<QDate> diasCopiados;        // cash-and-sales-only mode
    QList<QDate> diasPresentes;       // and the days left alone
    std::map<QString, int> linhas;    // rows sent per table
    bool Ok() const { return situacao == SituacaoExportacao::Exportado; }
};

// The export of one day on an open central connection (the store look-up first).
ResultadoExportacao ExportarDia(QSqlDatabase local, QSqlDatabase remoto, const QString& cnpj, const QDate& data,
                                const HostExportacao& host);
// The cash-and-sales-only mode over a period.
ResultadoExportacao ExportarCaixaVendas(QSqlDatabase local, QSqlDatabase remoto, const QString& cnpj, const QDate& de,
                                        const QDate& ate, const HostExportacao& host);

// The consolidation tables missing on the central server are created (outside any transaction);
// true when one was.
bool CriarTabelasFaltantes(QSqlDatabase remoto, bool somenteCaixaVendas, const HostExportacao& host);

}  // namespace exchange
