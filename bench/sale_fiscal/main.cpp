// bench_sale_fiscal [--vendas N] [--pausa-ms M]: N (default 100) sales of 10 items posted with their NFC-e on the
// loopback authority, the same number posted without a document (the two kinds in turns of five, so
// both meet the same load), and as many bare sends of the component: postings/s, p50/p95 and how long the product rows stay locked (from the stock moves to
// the commit). Aims: locked within 1.2x the non-fiscal posting's; fiscal p95 at most non-fiscal p95 +
// send p95 + 15 ms. The same for N SAT sales on the device simulator beside as many bare calls of the
// component (aim: p95 at most non-fiscal p95 + call p95 + 15 ms, locked within 1.2x). Then a resend
// pass over N pairs and N open journal rows: its total. The round trips to the database of one
// sale of each kind, by step, counted from libpq's trace (aims: an NFC-e sale at most 25, a
// contingency pair at most 35). Uses the server of QVR_TEST_PGHOST, QVR_TEST_PGPORT, QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD; makes and drops
// a database of its own.
#include "apoio/banco_bench.h"
#include "cash/contexto_caixa.h"
#include "fiscal/framework/ssl/http_reqresp.h"
#include "fiscal/nfe/component/vira_nfe.h"
#include "fiscal/sat/ridozsat.h"
#include "products/estoque.h"
#include "sales/fiscal/emissor_fiscal.h"
#include "sales/fiscal/reenvio_nfce.h"
#include "sales/posting/lancamento.h"
#include "sales/posting/tabelas_venda.h"
#include "schema/migracao.h"
#include "schema/passo_etapas.h"
#include "shell/funcoes_sql.h"
#include "invoicing/config/estacao/configurador.h"
#include "apoio/componente_autoridade.h"
#include "support/autoridade/autoridade.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <cstdio>
#include <vector>

namespace {

QSqlDatabase conectaFiscal(const QString& nome, const QString& banco)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
    db.setHostName(qEnvironmentVariable("QVR_TEST_PGHOST", QStringLiteral("127.0.0.1")));
    db.setPort(qEnvironmentVariableIntValue("QVR_TEST_PGPORT"));
    db.setUserName(qEnvironmentVariable("QVR_TEST_PGUSER", QStringLiteral("postgres")));
    db.setPassword(qEnvironmentVariable("QVR_TEST_PGPASSWORD"));
    db.setDatabaseName(banco);
    if (!db.open()) {
        std::fprintf(stderr, "conexão: %s\n", qPrintable(db.lastError().text()));
        std::exit(2);
    }
    return db;
}

// The posting's steps inside the locked span, in their order: each span ends at the named step.
const char* const kTrechos[] = {"recebimentos", "origens", "commit", "lancada"};
constexpr int kNumTrechos = 4;

// --pausa-ms N: the plain posting waits N ms idle just before it starts, as the fiscal one waits for its
// send; the two then differ only by what they do.
int g_pausaMs = 0;

struct Medidas {
    std::vector<double> total, travado;
    std::vector<double> fila;  // from the products' queue taken (before the transaction) to the commit
    std::vector<double> trechos[kNumTrechos];  // itens→recebimentos, →origens, →commit, →lancada
};

void acrescentar(Medidas& a, const Medidas& b)
{
    a.total.insert(a.total.end(), b.total.begin(), b.total.end());
    a.travado.insert(a.travado.end(), b.travado.begin(), b.travado.end());
    a.fila.insert(a.fila.end(), b.fila.begin(), b.fila.end());
    for (int i = 0; i < kNumTrechos; ++i) a.trechos[i].insert(a.trechos[i].end(), b.trechos[i].begin(), b.trechos[i].end());
}

double percentil(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

void imprimir(const char* nome, const Medidas& m, double segundos)
{
    std::printf("%-22s %7.1f lançamentos/s  p50 %7.2f ms  p95 %7.2f ms  travado p95 %7.2f ms  fila→commit p95 %7.2f ms\n",
                nome, static_cast<double>(m.total.size()) / segundos, percentil(m.total, 0.5), percentil(m.total, 0.95),
                percentil(m.travado, 0.95), percentil(m.fila, 0.95));
    std::printf("%-22s travado p50 por trecho (ms):", "");
    const char* antes = "itens";
    for (int i = 0; i < kNumTrechos; ++i) {
        std::printf(" %s→%s %.2f", antes, kTrechos[i], percentil(m.trechos[i], 0.5));
        antes = kTrechos[i];
    }
    std::printf("\n");
}

void abrirVendaFiscal(QSqlDatabase db, const QString& np)
{
    const UFuncoesVendas::TabelasVenda t(1);
    UFuncoesVendas::LimparTabelasTMP(t, db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO %1 (numero, emissao, tipo, np, codigo_cliente, nome_cliente, "
                                       "codigo_vendedor, sub_total, desconto, total, dinheiro, troco, lancado, "
                                       "documento) VALUES (0, CURRENT_DATE, 'V', '%3', 1, 'CLIENTE', 1, 25, 0, 25, 25, "
                                       "0, 'N', 0);"
                                       "INSERT INTO %2 (codigo_produto, nome_produto, un, valor_un, qtd, valor_total, "
                                       "num_item, ncm, codigo_cfop) SELECT g, 'ITEM ' || g, 'UN', 2.5, 1, 2.5, g, "
                                       "'22030000', 1 FROM generate_series(1, 10) g")
                            .arg(t.vendas1, t.vendas2, np),
                        db);
}

Medidas lancar(QSqlDatabase db, const UFuncoesVendas::FiscalEmitter* fiscal, const QString& np, int n)
{
    Medidas m;
    UFuncoesVendas::PedidoLancamento p;
    p.estacao = 1;
    p.numeroCaixa = 1;
    p.usuario = QStringLiteral("BENCH");
    p.fiscal = fiscal;
    // The product rows are locked from the stock moves (the items step) to the commit ("lancada"
    // comes right after it, before the send's journal is closed).
    QElapsedTimer trava, naFila;
    double travado = 0, filaAteCommit = 0;
    double marcas[kNumTrechos] = {};
    p.aoPasso = [&](const char* passo) {
        const std::string nome(passo);
        if (nome == "fila") {
            naFila.start();
            return;
        }
        if (nome == "lancada") filaAteCommit = static_cast<double>(naFila.nsecsElapsed()) / 1e6;
        if (nome == "itens") {
            trava.start();
            return;
        }
        for (int i = 0; i < kNumTrechos; ++i)
            if (nome == kTrechos[i]) marcas[i] = static_cast<double>(trava.nsecsElapsed()) / 1e6;
        if (nome == "lancada") travado = marcas[kNumTrechos - 1];
    };
    for (int i = 0; i < n; ++i) {
        abrirVendaFiscal(db, np);
        if (!fiscal && g_pausaMs > 0) QThread::msleep(static_cast<unsigned long>(g_pausaMs));
        QElapsedTimer r;
        r.start();
        const auto res = UFuncoesVendas::Lancar(db, p);
        const double ms = static_cast<double>(r.nsecsElapsed()) / 1e6;
        if (!res.lancado) {
            std::fprintf(stderr, "recusada: %s\n", qPrintable(res.mensagem));
            std::exit(1);
        }
        m.total.push_back(ms);
        m.travado.push_back(travado);
        m.fila.push_back(filaAteCommit);
        for (int k = 0; k < kNumTrechos; ++k) m.trechos[k].push_back(marcas[k] - (k > 0 ? marcas[k - 1] : 0));
    }
    return m;
}

// One sale traced through libpq, its round trips counted by step: each step from where it begins
// (the posting's and the emission's own step marks, written into the trace) to where the next does.
// "preparo" is the posting's reading before the document; "fila" begins once the products' queue is
// taken; "lancada" after the commit.
struct ViagensPasso {
    std::vector<std::pair<std::string, int>> passos;  // in order, a step met twice counted under its name
    int total = 0;
};

ViagensPasso viagensPorPasso(QSqlDatabase db, const UFuncoesVendas::FiscalEmitter* fiscal, const QString& np)
{
    abrirVendaFiscal(db, np);
    QTemporaryFile arq;
    arq.open();
    FILE* f = std::fopen(qPrintable(arq.fileName()), "w");
    PGconn* c = *static_cast<PGconn* const*>(db.driver()->handle().constData());
    std::fprintf(f, "#\tpreparo\n");
    PQtrace(c, f);
    PQsetTraceFlags(c, PQTRACE_SUPPRESS_TIMESTAMPS);
    UFuncoesVendas::PedidoLancamento p;
    p.estacao = 1;
    p.numeroCaixa = 1;
    p.usuario = QStringLiteral("BENCH");
    p.fiscal = fiscal;
    p.aoPasso = [f](const char* passo) { std::fprintf(f, "#\t%s\n", passo); };
    const auto res = UFuncoesVendas::Lancar(db, p);
    PQuntrace(c);
    std::fclose(f);
    if (!res.lancado) {
        std::fprintf(stderr, "recusada: %s\n", qPrintable(res.mensagem));
        std::exit(1);
    }
    ViagensPasso v;
    QFile t(arq.fileName());
    t.open(QIODevice::ReadOnly);
    std::string atual;
    for (const QByteArray& l : t.readAll().split('\n')) {
        if (l.startsWith("#\t")) {
            atual = l.mid(2).toStdString();
            if (std::none_of(v.passos.begin(), v.passos.end(), [&](const auto& x) { return x.first == atual; }))
                v.passos.emplace_back(atual, 0);
        } else if (l.startsWith("F\t") && (l.contains("\tSync") || l.contains("\tQuery\t"))) {
            for (auto& x : v.passos)
                if (x.first == atual) ++x.second;
            ++v.total;
        }
    }
    return v;
}

void imprimirViagens(const char* nome, const ViagensPasso& v, int meta)
{
    std::printf("%-22s %d viagens ao banco (meta <= %d):", nome, v.total, meta);
    for (const auto& [passo, n] : v.passos) std::printf(" %s %d", passo.c_str(), n);
    std::printf("\n");
}

// The SAT component on the device simulator, its state and the station's journal in `pasta`.
std::unique_ptr<RIDOzSAT> satSimulador(const QString& pasta)
{
    const QByteArray codigo = QByteArrayLiteral("codigo-bench");
    QDir().mkpath(pasta + QStringLiteral("/sim"));
    qputenv("QVR_SATSIM_DIR", QFile::encodeName(pasta + QStringLiteral("/sim")));
    qputenv("QVR_DATA_DIR", QFile::encodeName(pasta + QStringLiteral("/estacao")));
    QFile f(pasta + QStringLiteral("/sim/estado.json"));
    if (f.open(QIODevice::WriteOnly))
        f.write("{\"codigoHash\": \"" + QCryptographicHash::hash(codigo, QCryptographicHash::Sha256).toHex() +
                "\", \"serie\": 900004019, \"ultimoNCFe\": 0, \"errosCodigo\": 0}");
    f.close();
    auto s = std::make_unique<RIDOzSAT>();
    s->SetModelo(satDinamico_cdecl);
    s->SetNomeDLL(QStringLiteral(QVR_BINARIOS) + QStringLiteral("/satsim/libsatsim_completo.so"));
    s->OnGetcodigoDeAtivacao = [codigo] { return codigo; };
    s->OnGetsignAC = [] { return QByteArrayLiteral("SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT"); };
    s->Config().ide_CNPJ = QStringLiteral("11222333000181");
    s->Config().emit_CNPJ = QStringLiteral("12345678000195");
    s->Config().emit_IE = QStringLiteral("111222333444");
    s->Config().ide_numeroCaixa = 1;
    s->Inicializar();
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const qsizetype iv = a.indexOf(QStringLiteral("--vendas"));
    const int n = iv >= 0 && iv + 1 < a.size() ? a[iv + 1].toInt() : 100;
    const qsizetype ip = a.indexOf(QStringLiteral("--pausa-ms"));
    g_pausaMs = ip >= 0 && ip + 1 < a.size() ? a[ip + 1].toInt() : 0;
    const QString fontes = qEnvironmentVariable("QVR_SOURCE_DIR", QStringLiteral(QVR_FONTES_PADRAO));
    const QString schemas = fontes + QStringLiteral("/data/schemas/nfe-PL_009_V4");

    RIDOzWinReqResp::SetProxyUsuario([] { return QString(); });
    QTemporaryDir dir;
    const qvrtest::TestCerts& certs = qvrtest::testCerts(dir.filePath(QStringLiteral("certs")).toStdString());
    qvrtest::AutoridadeFiscal aut(certs, schemas);
    aut.start();
    const QString tabela = dir.filePath(QStringLiteral("VIRaServicosNFe.ini"));
    aut.escreverTabela(fontes + QStringLiteral("/data/endpoints/VIRaServicosNFe.ini"), tabela);
    RIDOzNFe nfe;
    {
        qvrbench::ConfigurarParaAutoridade(nfe, certs, tabela, dir.filePath(QStringLiteral("Docs")), schemas);
        TConfiguracoesNFe& cf = nfe.Configuracoes();
        cf.Geral().SetModeloDF(moNFCe);
        cf.Geral().VersaoDF = ve400;
        cf.Geral().SetIdCSC(QStringLiteral("1"));
        cf.Geral().SetCSC(QStringLiteral("CSCTESTE0123456789"));
    }

    const QString banco = QStringLiteral("bench_fiscal_%1").arg(QCoreApplication::applicationPid());
    {
        QSqlDatabase adm = conectaFiscal(QStringLiteral("adm"), QStringLiteral("postgres"));
        qvrbench::CriarBancoDoBench(adm, banco);
    }
    int status = 0;
    try {
        QSqlDatabase db = conectaFiscal(QStringLiteral("bench"), banco);
        {
            const esquema::Definicoes defs = esquema::Definicoes::Carregar(esquema::Definicoes::PastaPadrao());
            esquema::Migracao m(defs, db, QStringLiteral("1"));
            esquema::InstalarPassos(m.etapas);
            esquema::TravaEsquema trava(db);
            if (m.Verificar().atrasado) m.Executar();
        }
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
        funcoes::ExecuteSQL(
            QStringLiteral(
                "INSERT INTO produtos (codigo, nome, un, estoque, ativo, ncm) SELECT g, 'PRODUTO ' || g, 'UN', 1000000, "
                "true, '22030000' FROM generate_series(1, 10) g;"
                "INSERT INTO ncm (ncm, aliq_nac, paliq_est, paliq_mun) VALUES ('22030000', 13.45, 18, 0);"
                "INSERT INTO clientes (codigo, nome) VALUES (1, 'CLIENTE') ON CONFLICT (codigo) DO NOTHING;"
                "INSERT INTO vendedores (codigo, nome, comissao) VALUES (1, 'VENDEDOR', 0);"
                "INSERT INTO configuracao_cfop (codigo, cfop, cst_icms, cst_ipi, cst_pis, cst_cofins) VALUES (1, 5102, "
                "'60', '99', '01', '01') ON CONFLICT DO NOTHING;"
                "INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, CURRENT_DATE, 'N', 1, 1);"
                "INSERT INTO parametros_nota (estacao, loja, emitente_cnpj, emitente_ie, emitente_razaosocial, "
                "emitente_nomefantasia, emitente_cep, emitente_logradouro, emitente_numero, emitente_bairro, "
                "emitente_cidade, emitente_uf, emitente_cod_cidade, serie_nfce, nfce_ambiente, geral_regimecrt, "
                "numero_inicial_nfce) VALUES (1, 1, '12345678000195', '111222333444', 'EMPRESA TESTE LTDA', 'LOJA', "
                "'01001000', 'RUA', '1', 'CENTRO', 'SAO PAULO', 'SP', 3550308, 1, 1, '2', 1)"),
            db);
        if (!UFuncoesVendas::CriarTabelas(UFuncoesVendas::TabelasVenda(1), db).isEmpty())
            throw std::runtime_error("tabelas de trabalho");
        fiscalconfig::EstacaoFiscal().vNFCe = true;
        VendaFiscal::EmissorFiscalEstacao emissor(nfe);

        lancar(db, &emissor, QStringLiteral("N"), 5);  // warm-up: schemas, prepared statements
        // The two kinds posted in turns of five, so that both meet the same load of the machine.
        QElapsedTimer t;
        Medidas semNota, comNota;
        double sSem = 0, sCom = 0;
        for (int feitas = 0; feitas < n; feitas += 5) {
            const int lote = std::min(5, n - feitas);
            t.restart();
            acrescentar(semNota, lancar(db, nullptr, QStringLiteral("P"), lote));
            sSem += static_cast<double>(t.nsecsElapsed()) / 1e9;
            t.restart();
            acrescentar(comNota, lancar(db, &emissor, QStringLiteral("N"), lote));
            sCom += static_cast<double>(t.nsecsElapsed()) / 1e9;
        }

        // The floor: the component's bare send of a document like the sales' (signed, validated, sent).
        Medidas envio;
        const QString xml = funcoes::ValorSQL(QStringLiteral("SELECT xml_gerado FROM vendas1 WHERE np = 'N' ORDER BY "
                                                             "numero DESC LIMIT 1"),
                                              {}, db)
                                .toString();
        for (int i = 0; i < n; ++i) {
            nfe.NotasFiscais().Clear();
            NotaFiscal& d = nfe.NotasFiscais().LoadFromString(xml.toUtf8()) ? nfe.NotasFiscais()[0]
                                                                            : nfe.NotasFiscais().Add();
            d.NFe().Ide.nNF = 900000 + i;
            d.NFe().Ide.cNF = 10000000 + i;
            d.NFe().infNFeSupl.qrCode.clear();
            d.SetXMLOriginal({});
            QElapsedTimer r;
            r.start();
            nfe.Enviar(static_cast<qint64>(800000 + i), false, true, false);
            envio.total.push_back(static_cast<double>(r.nsecsElapsed()) / 1e6);
            nfe.FecharPendente(d.NumID());
        }
        // The round trips of one sale of each kind, the plain one for comparison.
        const ViagensPasso vSem = viagensPorPasso(db, nullptr, QStringLiteral("P"));
        const ViagensPasso vNFCe = viagensPorPasso(db, &emissor, QStringLiteral("N"));
        imprimir("sem documento", semNota, sSem);
        imprimir("NFC-e", comNota, sCom);
        std::printf("%-22s p95 %7.2f ms\n", "envio do componente", percentil(envio.total, 0.95));
        const double travado = percentil(comNota.travado, 0.95) / std::max(0.001, percentil(semNota.travado, 0.95));
        const double folga = percentil(comNota.total, 0.95) -
                             (percentil(semNota.total, 0.95) + percentil(envio.total, 0.95));
        std::printf("travado NFC-e / sem documento: %.2fx (meta <= 1.2x; p50 %.2fx); p95 além de sem documento + envio: "
                    "%.2f ms (meta <= 15 ms)\n",
                    travado, percentil(comNota.travado, 0.5) / std::max(0.001, percentil(semNota.travado, 0.5)), folga);
        imprimirViagens("viagens sem documento", vSem, vSem.total);
        imprimirViagens("viagens NFC-e", vNFCe, 25);
        std::printf("fila→commit NFC-e / sem documento: %.2fx (p50 %.2fx)\n",
                    percentil(comNota.fila, 0.95) / std::max(0.001, percentil(semNota.fila, 0.95)),
                    percentil(comNota.fila, 0.5) / std::max(0.001, percentil(semNota.fila, 0.5)));

        // SAT sales on the device simulator beside the component's bare call with a sale's data.
        {
            fiscalconfig::EstacaoFiscal().vSAT = true;
            auto sat = satSimulador(dir.filePath(QStringLiteral("sat")));
            VendaFiscal::EmissorFiscalEstacao emissorSAT(*sat);
            lancar(db, &emissorSAT, QStringLiteral("S"), 5);
            Medidas comCupom, semCupom;
            double sCupom = 0;
            for (int feitas = 0; feitas < n; feitas += 5) {
                const int lote = std::min(5, n - feitas);
                acrescentar(semCupom, lancar(db, nullptr, QStringLiteral("P"), lote));
                t.restart();
                acrescentar(comCupom, lancar(db, &emissorSAT, QStringLiteral("S"), lote));
                sCupom += static_cast<double>(t.nsecsElapsed()) / 1e9;
            }
            const QByteArray dados = funcoes::ValorSQL(QStringLiteral("SELECT xml_gerado FROM vendas1 WHERE np = 'S' "
                                                                      "ORDER BY numero DESC LIMIT 1"),
                                                       {}, db)
                                         .toString()
                                         .toUtf8();
            Medidas chamada;
            for (int i = 0; i < n; ++i) {
                QElapsedTimer r;
                r.start();
                sat->EnviarDadosVenda(dados);
                chamada.total.push_back(static_cast<double>(r.nsecsElapsed()) / 1e6);
            }
            imprimir("SAT", comCupom, sCupom);
            std::printf("%-22s p95 %7.2f ms\n", "chamada do SAT", percentil(chamada.total, 0.95));
            std::printf("travado SAT / sem documento: %.2fx (meta <= 1.2x; p50 %.2fx); p95 além de sem documento + "
                        "chamada: %.2f ms (meta <= 15 ms)\n",
                        percentil(comCupom.travado, 0.95) / std::max(0.001, percentil(semCupom.travado, 0.95)),
                        percentil(comCupom.travado, 0.5) / std::max(0.001, percentil(semCupom.travado, 0.5)),
                        percentil(comCupom.total, 0.95) -
                            (percentil(semCupom.total, 0.95) + percentil(chamada.total, 0.95)));
            fiscalconfig::EstacaoFiscal().vSAT = false;
        }

        // The resend: N pairs (the authority silent at their send) and N numbers left without a document.
        qvrtest::Roteiro silencio;
        silencio.tipo = qvrtest::Roteiro::Tipo::ResetAntes;
        silencio.servico = "autorizacao";
        nfe.Configuracoes().WebServices().SetTimeOut(3000);
        for (int i = 0; i < n; ++i) {
            aut.roteiro(silencio);
            lancar(db, &emissor, QStringLiteral("N"), 1);
        }
        // One of them traced: the pair (the unanswered sale reversed, its re-post in contingency).
        aut.roteiro(silencio);
        const ViagensPasso vOff = viagensPorPasso(db, &emissor, QStringLiteral("N"));
        imprimirViagens("viagens contingência", vOff, 35);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nfce_documentos (cnpj, modelo, serie, numero, situacao) SELECT "
                                           "'12345678000195', 65, 2, g, 'RECUSADO' FROM generate_series(1, %1) g")
                                .arg(n),
                            db);
        VendaFiscal::PedidoReenvioNFCe pr;
        pr.cnpj = QStringLiteral("12345678000195");
        pr.agora = QDateTime::currentDateTime();
        t.restart();
        const VendaFiscal::ResultadoReenvioNFCe r = VendaFiscal::ReenviarNFCe(db, nfe, pr);
        const double sPasse = static_cast<double>(t.nsecsElapsed()) / 1e9;
        // The pass runs on a component of its own: the station's consultations never wait for it.
        std::printf("reenvio: %d pares, %d enviadas, %d canceladas, %d inutilizadas, %d erros em %.2f s\n", r.pares,
                    r.enviadas, r.canceladas, r.inutilizadas, r.erros, sPasse);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        status = 1;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        funcoes::ExecuteSQL(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(banco), adm);
    }
    aut.stop();
    return status;
}
