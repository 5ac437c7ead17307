#include "shell/principal/ferramentas/ferramentas.h"

#include "platform/exception.h"
#include "platform/segredos.h"
#include "shell/funcoes_sql.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <exception>

namespace shell {

namespace {
const QString kAberturaInventario = QStringLiteral("INVENTARIO ABERTO PARA LANÇAMENTOS");
}  // namespace

bool GeraPosicaoEstoqueAtualMes(QSqlDatabase db, const QDate& hoje)
{
    bool tomou = false;
    funcoes::EmTransacao(db, [&] {
        tomou = false;
        // One key for the snapshot job: the second station waits here and then finds the row.
        funcoes::ExecuteSQL(QStringLiteral("SELECT pg_advisory_xact_lock(874104)"), db);
        const QVariant feito = funcoes::ValorSQL(
            QStringLiteral("select codigo from RELATORIO_AUTOMATICO where Extract('Month' From DATA_GERACAO ) = "
                           "cast(:Mes as Integer) and Extract('Year' From DATA_GERACAO ) = cast(:ano as Integer) and  "
                           "nome = '4'"),
            {{QStringLiteral(":Mes"), hoje.month()}, {QStringLiteral(":ano"), hoje.year()}}, db);
        if (feito.isValid()) return;
        GravaPosicaoEstoque(db, hoje);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO RELATORIO_AUTOMATICO (NOME, data_geracao, mes_REFERENCIA, GERADO) "
                                           "VALUES ('4', :pData, :mes, 'S')"),
                            {{QStringLiteral(":pData"), hoje}, {QStringLiteral(":mes"), hoje.addMonths(-1).month()}}, db);
        tomou = true;
    });
    return tomou;
}

void GravaPosicaoEstoque(QSqlDatabase db, const QDate& data)
{
    funcoes::EmTransacao(db, [&] {
        funcoes::ExecuteSQL(QStringLiteral("SELECT pg_advisory_xact_lock(874104)"), db);
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM inventario_periodico WHERE data = CAST(:pData AS DATE)"),
                            {{QStringLiteral(":pData"), data}}, db);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO inventario_periodico (codigo_produto, nome, un, Data, custo, "
                                           "preco_vista, qtd, total) select codigo, nome, un, CAST(:pData AS DATE), custo, "
                                           "preco_vista, coalesce(estoque, 0), (CUSTO * coalesce(estoque, 0)) from "
                                           "produtos where ativo = true"),
                            {{QStringLiteral(":pData"), data}}, db);
    });
}

namespace {
FuncaoZerarEstoque& FuncaoZerarEstoqueDefinida()
{
    static FuncaoZerarEstoque f;
    return f;
}
}  // namespace

void DefinirZerarEstoque(FuncaoZerarEstoque funcao) { FuncaoZerarEstoqueDefinida() = std::move(funcao); }

int ZerarEstoque(QSqlDatabase db, const QString& usuario, const QString& gerente, int idUsuario)
{
    const FuncaoZerarEstoque& f = FuncaoZerarEstoqueDefinida();
    if (!f) throw Exception(QStringLiteral("O controle de estoque não está disponível: o estoque não foi zerado."));
    return f(db, usuario, gerente, idUsuario);
}

EstadoInventario LerInventario(QSqlDatabase db, int estacao, int loja)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT coalesce(SITUACAO_INVENTARIO, ''), coalesce(INVENTARIO_CONFIRMADO, 'N'), "
                                       "(SELECT coalesce(max(pk), 0) FROM LOG_TRANSMISSAO_SNGPC WHERE inventario = 'S' AND "
                                       "mensagem = :pM) FROM parametros_nota WHERE estacao = :wE AND loja = :wL"),
                     {{QStringLiteral(":wE"), estacao},
                      {QStringLiteral(":wL"), loja},
                      {QStringLiteral(":pM"), kAberturaInventario}});
    EstadoInventario e;
    if (q.next()) e = {q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toInt()};
    return e;
}

namespace {

// The store's rows held until the commit, then the station's state as it stands now.
EstadoInventario travarInventario(QSqlDatabase db, int estacao, int loja)
{
    funcoes::ExecuteSQL(QStringLiteral("SELECT estacao FROM parametros_nota WHERE loja = :wL ORDER BY estacao FOR UPDATE"),
                        {{QStringLiteral(":wL"), loja}}, db);
    return LerInventario(db, estacao, loja);
}

}  // namespace

QString AbrirInventario(QSqlDatabase db, int estacao, int loja, const QDate& hoje)
{
    QString recusa;
    funcoes::EmTransacao(db, [&] {
        recusa.clear();
        const EstadoInventario agora = travarInventario(db, estacao, loja);
        if (agora.situacao == QLatin1String("A")) {
            recusa = QStringLiteral("ATENÇÃO! inventário já esta aberto.");
            return;
        }
        funcoes::ExecuteSQL(QStringLiteral("UPDATE parametros_nota SET SITUACAO_INVENTARIO = 'A', INVENTARIO_CONFIRMADO = "
                                           "'N' WHERE loja = :wL"),
                            {{QStringLiteral(":wL"), loja}}, db);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO LOG_TRANSMISSAO_SNGPC (DE, ATE, data_validacao, "
                                           "proxima_data_transmissao, hash, validacao_exeutada, aceito, mensagem, "
                                           "inventario) VALUES (:pD, :pD, :pD, :pP, :pM, 'S', 'S', :pM, 'S')"),
                            {{QStringLiteral(":pD"), hoje},
                             {QStringLiteral(":pP"), hoje.addDays(7)},
                             {QStringLiteral(":pM"), kAberturaInventario}},
                            db);
    });
    return recusa;
}

QString FecharInventario(QSqlDatabase db, int estacao, int loja, bool deletarInventario, const EstadoInventario& lido)
{
    QString recusa;
    funcoes::EmTransacao(db, [&] {
        recusa.clear();
        const EstadoInventario agora = travarInventario(db, estacao, loja);
        if (agora.situacao == QLatin1String("F")) {
            recusa = QStringLiteral("ATENÇÃO! inventário já esta fechado.");
            return;
        }
        // closed and opened again elsewhere: the lines and movements now are another period's
        if (agora.abertura != lido.abertura) {
            recusa = QStringLiteral("O inventário foi fechado e aberto de novo em outra estação enquanto esta operação "
                                    "aguardava: nada foi apagado. Confira o inventário e feche-o de novo, se for o caso.");
            return;
        }
        if (deletarInventario)
            funcoes::ExecuteSQL(QStringLiteral("delete from inventario"), db);
        else
            funcoes::ExecuteSQL(QStringLiteral("update inventario set data_inventario = current_date"), db);
        for (const char* s : {"delete from vendas2_sngpc", "delete from vendas1_sngpc", "delete from entrada2_sngpc",
                              "delete from entrada1_sngpc"})
            funcoes::ExecuteSQL(QLatin1String(s), db);
        funcoes::ExecuteSQL(QStringLiteral("UPDATE parametros_nota SET SITUACAO_INVENTARIO = 'F', INVENTARIO_CONFIRMADO = "
                                           "'N' WHERE loja = :wL"),
                            {{QStringLiteral(":wL"), loja}}, db);
        // The numbers start again from 1 with the stations' own rights (the sequences are the
        // owner's). A sequence's new value stays even if the transaction is undone, so it is the
        // last statement, and one: a sequence that is missing fails it before any value is set.
        QString numeros = QStringLiteral(
            "SELECT setval('vendas1_sngpc_lancamento_seq', 1, false), setval('vendas2_sngpc_pk_seq', 1, false), "
            "setval('entrada1_sngpc_lancamento_seq', 1, false), setval('entrada2_sngpc_pk_seq', 1, false)");
        if (deletarInventario) numeros += QStringLiteral(", setval('inventario_pk_seq', 1, false)");
        funcoes::ExecuteSQL(numeros, db);
    });
    return recusa;
}

bool ConfereSenhaSngpc(const QString& digitada, const QString& armazenada)
{
    if (armazenada.isEmpty()) return false;
    try {
        return platform::Segredos::revelar(armazenada) == digitada;
    } catch (const std::exception&) {
        return false;
    }
}

bool SemSenhaSngpc(const QString& armazenada)
{
    return armazenada.trimmed().isEmpty();
}

QString TextoSemSenhaSngpc()
{
    return QStringLiteral("Nenhuma senha de inventário foi definida para esta loja. O proprietário a define em Parâmetros "
                          "Gerais › Farmácia, campo \"Senha Inventário\"; depois disso a operação pede essa senha.");
}

QString TextoAvisoSngpc(QSqlDatabase db)
{
    const int n = funcoes::ValorSQL(QStringLiteral("SELECT MAX(PROXIMA_DATA_TRANSMISSAO  - CURRENT_DATE) AS "
                                                   "proxima_data_transmissao FROM LOG_TRANSMISSAO_SNGPC "),
                                    {}, db)
                      .toInt();
    if (n < 0) return QStringLiteral("A Transmissão do SNGPC precisa ser feita imediatamente!");
    if (n == 0) return QStringLiteral("Hoje é o dia para efetuar a transmissão do SNGPC!");
    return QStringLiteral("Faltam %1 dias para transmissão do SNGPC!").arg(n);
}

QString InutilizarNumeracao(QSqlDatabase db, QSqlDatabase dbRegistro, ComponenteInutilizacao& comp,
                            const QString& inicio, const QString& fim, const QString& justificativa,
                            const QString& cnpj, int serie, int ano)
{
    static const QRegularExpression num(QStringLiteral("^\\s*\\d{1,9}\\s*$"));
    if (!num.match(inicio).hasMatch() || !num.match(fim).hasMatch())
        return QStringLiteral("Os números inicial e final devem ser números inteiros.");
    const qint64 a = inicio.trimmed().toLongLong();
    const qint64 b = fim.trimmed().toLongLong();
    if (a > b) return QStringLiteral("O número inicial deve ser menor ou igual ao número final.");
    // the check and the numbers written for the request run on the recording connection, in the
    // transaction that holds the series' lock
    Q_UNUSED(db);
    const QString documento = QString(cnpj).remove(QRegularExpression(QStringLiteral("\\D")));
    // the series' journal is kept by issuer: without one nothing can be held nor asked
    if (documento.isEmpty())
        return QStringLiteral("O CNPJ do emitente não está informado nos parâmetros da NFC-e. Informe-o antes de "
                              "inutilizar a numeração.");
    // A number the series' journal holds in any state but refused or voided was taken by a sale and
    // may stand as a document: built in contingency and handed to the customer, sent with its answer lost,
    // authorised before its sale was stored, or being sent at a station now. The range's numbers the
    // journal does not hold yet are written voided before the request leaves, under the lock the
    // sales take their numbers by, so that no sale takes one of them while it is out (a range past
    // the last number used holds the next ones).
    // One voiding of a series at a time, from the check until its answer is recorded: a second station
    // asking meanwhile would send the range again (the check finds it only once recorded), and the
    // refusal of either would give back to the sales numbers the other's voiding took.
    const funcoes::Parametros serieDoc{{QStringLiteral(":wC"), documento}, {QStringLiteral(":wS"), serie}};
    if (!funcoes::ValorSQL(QStringLiteral("SELECT pg_try_advisory_lock(hashtextextended('nfce_inutilizacao:' || :wC || ':' || "
                                          "CAST(:wS AS text), 0))"),
                           serieDoc, dbRegistro)
             .toBool())
        return QStringLiteral("Uma inutilização de números da série %1 está em andamento em outra estação: aguarde o seu fim "
                              "e confira se a faixa já foi inutilizada antes de pedi-la de novo.")
            .arg(serie);
    struct Vez {
        QSqlDatabase db;
        const funcoes::Parametros& chave;
        ~Vez()
        {
            try {
                funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_unlock(hashtextextended('nfce_inutilizacao:' || :wC || ':' "
                                                 "|| CAST(:wS AS text), 0))"),
                                  chave, db);
            } catch (const std::exception&) {
                // the connection gone: the lock went with its session
            }
        }
    } vez{dbRegistro, serieDoc};
    QVariant usado;
    std::vector<int> reservados;
    funcoes::EmTransacao(
        dbRegistro,
        [&] {
            reservados.clear();
            funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtextextended('nfce_documentos:' || :wC || ':' || "
                                             "CAST(:wS AS text), 0))"),
                              {{QStringLiteral(":wC"), documento}, {QStringLiteral(":wS"), serie}}, dbRegistro);
            usado = funcoes::ValorSQL(
                QStringLiteral("SELECT 1 FROM VENDAS1 WHERE CAST(NULLIF(trim(CAST(NUMERO_CFE AS TEXT)), '') AS BIGINT) BETWEEN :wA "
                               "AND :wB AND coalesce(trim(CAST(PROTOCOLO_NFCE AS TEXT)), '') <> '' UNION ALL SELECT 1 FROM "
                               "NUMERACAO_INUTILIZADA_NFCE WHERE CAST(NUMERO_INICIO AS BIGINT) <= :wB AND CAST(NUMERO_FIM AS "
                               "BIGINT) >= :wA UNION ALL SELECT 1 FROM nfce_documentos WHERE cnpj = :wC AND modelo = 65 AND "
                               "serie = :wS AND numero BETWEEN :wA AND :wB AND situacao NOT IN ('RECUSADO', 'INUTILIZADO') LIMIT 1"),
                {{QStringLiteral(":wA"), a}, {QStringLiteral(":wB"), b}, {QStringLiteral(":wC"), documento}, {QStringLiteral(":wS"), serie}},
                dbRegistro);
            if (usado.isValid()) return;
            QSqlQuery q(dbRegistro);
            funcoes::Executa(q,
                             QStringLiteral("INSERT INTO nfce_documentos (cnpj, modelo, serie, numero, situacao) SELECT :pC, 65, "
                                            ":pS, g, 'INUTILIZADO' FROM generate_series(CAST(:pI AS integer), CAST(:pF AS "
                                            "integer)) g ON CONFLICT (cnpj, modelo, serie, numero) DO NOTHING RETURNING numero"),
                             {{QStringLiteral(":pC"), documento}, {QStringLiteral(":pS"), serie}, {QStringLiteral(":pI"), a},
                              {QStringLiteral(":pF"), b}});
            while (q.next()) reservados.push_back(q.value(0).toInt());
        },
        5, funcoes::Isolamento::LeituraConfirmada);
    if (usado.isValid())
        return QStringLiteral("Um numero da faixa já foi utilizado!\rVerfique se não existe nenhuma nota transmitida, "
                              "inutilizada ou cancelada nesta faixa!");
    // A definite refusal gives back the numbers written for the request; without an answer they stay
    // voided in the journal (skipped by the sales), and the voiding may be asked again.
    const auto devolver = [&] {
        if (reservados.empty()) return;
        QStringList n;
        for (int r : reservados) n << QString::number(r);
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM nfce_documentos WHERE cnpj = :pC AND modelo = 65 AND serie = :pS AND "
                                           "situacao = 'INUTILIZADO' AND numero = ANY(CAST(:pN AS integer[]))"),
                            {{QStringLiteral(":pC"), documento},
                             {QStringLiteral(":pS"), serie},
                             {QStringLiteral(":pN"), QStringLiteral("{") + n.join(u',') + QStringLiteral("}")}},
                            dbRegistro);
    };
    struct Tempo {
        ComponenteInutilizacao& c;
        int antes;
        ~Tempo() { c.timeoutMs = antes; }
    } tempo{comp, comp.timeoutMs};
    comp.timeoutMs = 500000;
    ComponenteInutilizacao::Resposta r;
    try {
        r = comp.Inutilizar(cnpj, justificativa, ano, 65, serie, a, b);
    } catch (const std::exception& e) {
        return QStringLiteral("Ocorreu Algum Problema na inutilização!\rErro: ") + QString::fromUtf8(e.what());
    }
    if (r.cStat != 102) {
        try {
            devolver();
        } catch (const std::exception&) {
            // left voided in the journal: the sales step past them
        }
        return QStringLiteral("A inutilização não foi homologada: %1 - %2").arg(r.cStat).arg(r.xMotivo);
    }
    try {
        funcoes::EmTransacao(dbRegistro, [&] {
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO NUMERACAO_INUTILIZADA_NFCE (NUMERO_INICIO, NUMERO_FIM, PROTOCOLO, "
                                               "MOTIVO, XML) VALUES (:pI, :pF, :pP, :pM, :pX)"),
                                {{QStringLiteral(":pI"), a},
                                 {QStringLiteral(":pF"), b},
                                 {QStringLiteral(":pP"), r.protocolo},
                                 {QStringLiteral(":pM"), justificativa},
                                 {QStringLiteral(":pX"), r.xml}},
                                dbRegistro);
            // each number of the range is the series' voided row: the next NFC-e (the series'
            // highest row + 1) never takes it; a number refused earlier is settled by it
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nfce_documentos (cnpj, modelo, serie, numero, situacao) SELECT "
                                               ":pC, 65, :pS, g, 'INUTILIZADO' FROM generate_series(CAST(:pI AS integer), "
                                               "CAST(:pF AS integer)) g ON CONFLICT (cnpj, modelo, serie, numero) DO UPDATE "
                                               "SET situacao = 'INUTILIZADO', arrendamento = NULL, atualizado = "
                                               "CURRENT_TIMESTAMP WHERE nfce_documentos.situacao = 'RECUSADO'"),
                                {{QStringLiteral(":pC"), documento},
                                 {QStringLiteral(":pS"), serie},
                                 {QStringLiteral(":pI"), a},
                                 {QStringLiteral(":pF"), b}},
                                dbRegistro);
        });
    } catch (const std::exception& e) {
        return QStringLiteral("Inutilizado na SEFAZ (protocolo %1), mas o registro não foi gravado: %2")
            .arg(r.protocolo, QString::fromUtf8(e.what()));
    }
    return QStringLiteral("Inutilizado com sucesso!");
}

}  // namespace shell
