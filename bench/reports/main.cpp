// Speed of the declared sales reports.
//   bench_reports [--vendas N]   (default 100000; a first run at N/10 gives the memory ratio)
//                 [--banco PREFIXO]  the generated databases kept as PREFIXO_<sales> and taken again
//                                    by a later run with the same prefix (no generation then)
//                 [--so TEXTO]       only the reports whose label holds TEXTO (no dashboard, no log-in)
//                 [--so-maior]       only the run at N (no memory ratio)
//                 [--pdfs PASTA]     each report's PDF kept there as <database>_<label>.pdf
// For each report: Confirmar to the first page in the preview (statements, the first pages laid out
// before the pages are counted; then the last page, laid out again from the first row), Confirmar
// to the whole PDF written page by page to a file, pages/s, and beside them the floors of the same
// run: the bare statements through libpq
// (PQexecParams, values bound; run once untimed before the report too, so both meet the same server
// cache; then after each Confirmar, and before it every other round, on the form's read-only
// connection) and the pages' texts drawn straight into QPdfWriter (the first 500 pages, scaled to the whole);
// the whole PDF's ratio is to their sum (each page painted once into the file, as the floor paints it);
// a report whose whole PDF takes under 2 s is confirmed five times on its form, a longer one three times, the medians
// printed. Peak memory (VmHWM) after each size: the reports' own (reset once the
// generator is done) and the process's. The sales come from the seeded
// generator by COPY into a clone of the template database (QVR_TEST_PGHOST, QVR_TEST_PGPORT,
// QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD, QVR_TEST_TEMPLATE); the clones are dropped at the end.
// The detailed cash flow of the year runs its period-wide statements (the floor) plus a fixed few
// (the card settings, the window, the card documents once): its round trips do not grow with the
// card documents: they are counted from libpq's trace beside that floor (one per declared statement)
// at both sizes, with the card documents of the window. The dashboard's open is timed beside its
// five bare statements, its round trips beside five. Each report's form opens first, outside the
// timed Confirmar: it logs in its read-only connection for the reads (its time on a line of its
// own); the Confirmar reads on it and lets it go once the PDF is written. The log-in of one
// connection is printed after the reports of each size. Each report also prints the engine's read
// of every row alone (a Confirmar's statements and its views walked to their ends, nothing laid
// out) beside the same statements through PQexecParams (what psql does), with the machine's load.
// The generated databases plan with the server's default parallel settings, which the test
// cluster lowers (printed when it did).
#include "reports/declaracao.h"
#include "reports/vendas/declaracoes_vendas.h"
#include "finance/reports/dashboard.h"
#include "finance/reports/declaracoes_financeiro.h"
#include "support/vendas/gerador_vendas.h"

#include "apoio/apoio_bench.h"

#include "platform/report/paginas.h"
#include "platform/report/pintor.h"
#include "platform/report/fontes.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

QString pastaPdfs;  // --pdfs

QSqlDatabase conectarBench(const QString& nome, const QString& banco)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
    db.setHostName(qEnvironmentVariable("QVR_TEST_PGHOST", QStringLiteral("127.0.0.1")));
    db.setPort(qEnvironmentVariable("QVR_TEST_PGPORT", QStringLiteral("5432")).toInt());
    db.setUserName(qEnvironmentVariable("QVR_TEST_PGUSER", QStringLiteral("postgres")));
    db.setPassword(qEnvironmentVariable("QVR_TEST_PGPASSWORD"));
    db.setDatabaseName(banco);
    if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
    return db;
}

long picoMemoriaKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').front().toLong();
    return -1;
}

// What was freed goes back to the system: the next allocations meet fresh pages of memory, as the
// report's Confirmar does after the peak is reset; each floor is measured after it too.
void devolverMemoria()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// The peak from here on: what was freed goes back to the system, then Linux resets VmHWM to the
// size in use. A report's peak is measured from its Confirmar to its PDF, without the generator's
// rows nor the floors' (the bare statements read every row at once) held before it.
bool zerarPicoMemoria()
{
    devolverMemoria();
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// The machine's load as the kernel gives it (the 1, 5 and 15 minutes averages).
QString carga()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    const QList<QByteArray> campos = f.readAll().split(' ');
    return campos.size() >= 3 ? QString::fromLatin1(campos[0] + ' ' + campos[1] + ' ' + campos[2]) : QStringLiteral("?");
}

// The statement with $n for its :names, and the values as text, for libpq.
double pisoConsulta(QSqlDatabase db, const relatorios::MontadorConsulta& m)
{
    static const QRegularExpression nome(QStringLiteral("(?<![:\\w]):([A-Za-z_]\\w*)"));
    QStringList vistos;
    QString sql;
    qsizetype ultimo = 0;
    const QString texto = m.sql();
    for (auto it = nome.globalMatch(texto); it.hasNext();) {
        const auto x = it.next();
        const QString n = QLatin1Char(':') + x.captured(1);
        if (!vistos.contains(n, Qt::CaseInsensitive)) vistos << n;
        sql += texto.mid(ultimo, x.capturedStart() - ultimo) + QStringLiteral("$%1").arg(vistos.indexOf(n) + 1);
        ultimo = x.capturedEnd();
    }
    sql += texto.mid(ultimo);
    std::vector<QByteArray> valores;
    for (const QString& n : vistos) {
        QVariant v;
        for (const auto& [p, val] : m.parametros())
            if (p.compare(n, Qt::CaseInsensitive) == 0) v = val;
        valores.push_back(v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate).toUtf8() : v.toString().toUtf8());
    }
    std::vector<const char*> ponteiros;
    for (const auto& v : valores) ponteiros.push_back(v.constData());
    PGconn* conn = *static_cast<PGconn* const*>(db.driver()->handle().constData());
    QElapsedTimer t;
    t.start();
    PGresult* r = PQexecParams(conn, sql.toUtf8().constData(), int(ponteiros.size()), nullptr, ponteiros.data(), nullptr, nullptr, 0);
    const double s = t.nsecsElapsed() / 1e9;
    if (PQresultStatus(r) != PGRES_TUPLES_OK) std::fprintf(stderr, "piso: %s\n", PQresultErrorMessage(r));
    PQclear(r);
    return s;
}

// The floor of painting: the texts of the first pages drawn straight into the writer, each page
// as the layout hands it (only the drawing timed; no page kept).
double pisoPintura(report::Relatorio& r, int paginas)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    QElapsedTimer t;
    t.start();
    QPdfWriter w(&buf);
    w.setResolution(96);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    p.setFont(report::qfont(report::Fonte::arial(9), 96));
    double s = t.nsecsElapsed() / 1e9;
    report::OpcoesPaginacao o;
    o.ultima = paginas - 1;
    o.totais = report::contarPaginas(r);
    o.antesGerar = false;
    int i = 0;
    report::paginar(r, [&](report::PaginaModelo&& pg) {
        t.restart();
        if (i++ > 0) w.newPage();
        for (const report::Primitiva& it : pg.itens)
            if (it.tipo == report::TipoPrimitiva::Texto) p.drawText(it.origem, it.texto);
        s += t.nsecsElapsed() / 1e9;
    }, o);
    t.restart();
    p.end();
    return s + t.nsecsElapsed() / 1e9;
}

struct CasoBench {
    const char* rotulo;
    const char* classe;
    QMap<QString, QString> filtros;
    bool viagens = false;                      // count Confirmar's round trips beside their floor
    std::function<qint64(QSqlDatabase)> documentos;  // what they must not grow with
};

// The card documents of the year the detailed cash flow reads (its round trips must not follow them).
qint64 documentosCartaoAno(QSqlDatabase db)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT (SELECT COUNT(*) FROM vendas1 WHERE cartao > 0 AND emissao BETWEEN '2024-12-01' AND "
                                            "'2025-12-31') + (SELECT COUNT(*) FROM caimov1 WHERE cartao > 0 AND operacao = 'R' AND data "
                                            "BETWEEN '2024-12-01' AND '2025-12-31')"),
                             {}, db)
        .toLongLong();
}

// The median of the figures.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The report's peak memory (KiB), from its Confirmar to its PDF. Its form opens first (timed on its
// own); a report whose whole PDF takes under two seconds is then confirmed five times on that form,
// a longer one three times, each Confirmar followed by its floors, and the medians are printed (a
// few milliseconds would otherwise drown in the statements' own spread from one run to the next,
// and one run of a long report in what else the machine did meanwhile), beside the first
// Confirmar's whole PDF (the one whose new backend meets the tables for the first time).
long medir(QSqlDatabase db, const CasoBench& c)
{
    const relatorios::Declaracao* d = relatorios::Declaracoes().achar(QString::fromLatin1(c.classe));
    relatorios::ValoresFiltros v = relatorios::valoresPadrao(*d, QDate(2025, 12, 31));
    v.de = QStringLiteral("01/01/2025");
    v.ate = QStringLiteral("31/12/2025");
    for (auto it = c.filtros.begin(); it != c.filtros.end(); ++it) v.valores[it.key()] = it.value();
    // the server's cache as the floor finds it after the run: the bare statements once, untimed,
    // before the Confirmar (the tables do not all fit in the test cluster's shared buffers, and a
    // floor run only after the report would read what the report's read brought in)
    const relatorios::VarianteDecl* escolhida = relatorios::escolherVariante(*d, v);
    if (escolhida)
        for (const auto& cd : escolhida->consultas) (void)pisoConsulta(db, relatorios::montar(*d, cd, v));
    std::vector<double> consultas, primeiras, ultimas, inteiros, pisosSql, pinturas, leituras, pisosLeitura;
    long pico = -1;
    int linhas = 0, paginas = 0;
    qint64 tamanhoPdf = 0;
    const bool zeradoAbertura = zerarPicoMemoria();
    // the form opens: its read-only connection logged in before any Confirmar, as the form does
    // (with the filters' defaults of the day)
    QElapsedTimer ta;
    ta.start();
    const auto leitura = relatorios::abrirConexaoLeitura(*d, db, relatorios::valoresPadrao(*d, QDate(2025, 12, 31)));
    const double abertura = ta.nsecsElapsed() / 1e9;
    if (zeradoAbertura) pico = picoMemoriaKb();
    // on the connection the form reads on, where it has one: the same server process as the
    // report's read, which another one may not match (another processor, other caches)
    const auto pisoSqlDe = [&] {
        devolverMemoria();
        double s = 0;
        if (!escolhida) return s;
        int vez = 0;
        QSqlDatabase c = leitura ? leitura->reservar(vez) : QSqlDatabase();
        const bool propria = c.isValid() && c.isOpen();
        for (const auto& cd : escolhida->consultas) s += pisoConsulta(propria ? c : db, relatorios::montar(*d, cd, v));
        if (leitura && c.isValid()) leitura->devolver(vez);
        return s;
    };
    for (int volta = 0, voltas = 1; volta < voltas; ++volta) {
        // the bare statements after the Confirmar, and before it every other round: the one that runs
        // second finds what the first read still in the processor's caches
        const bool pisoAntes = volta % 2 == 1;
        const double pisoSqlAntes = pisoAntes ? pisoSqlDe() : 0;
        const bool zerado = zerarPicoMemoria();
        QElapsedTimer t;
        t.start();
        const relatorios::Execucao e = relatorios::executarDeclaracao(*d, db, v, relatorios::LeituraLinhas::EmLotes, leitura);
        const double consulta = t.nsecsElapsed() / 1e9;
        // the preview: the pages counted, then the first ones laid out
        auto r = relatorios::montarRelatorio(e, QStringLiteral("BENCH"));
        report::PaginasDoRelatorio fonte(*r);
        fonte.pagina(0);
        primeiras.push_back(t.nsecsElapsed() / 1e9);
        paginas = fonte.quantidade();
        // then the last page, as a user jumping to the end: laid out again from the first row,
        // the pages before its window only counted
        QElapsedTimer tu;
        tu.start();
        fonte.pagina(paginas - 1);
        ultimas.push_back(tu.nsecsElapsed() / 1e9);
        // the PDF: a layout of its own from the same rows, each page painted into the file and dropped
        QElapsedTimer tp;
        tp.start();
        auto rp = relatorios::montarRelatorio(e, QStringLiteral("BENCH"));
        report::PaginasDoRelatorio fontePdf(*rp);
        QTemporaryDir dir;
        const QString arq = dir.filePath(QStringLiteral("bench.pdf"));
        QString erro;
        if (!report::exportarPdf(fontePdf, arq, &erro)) std::fprintf(stderr, "pdf: %s\n", qPrintable(erro));
        if (!pastaPdfs.isEmpty()) {
            static const QRegularExpression separadores(QStringLiteral("\\W+"));
            const QString rotulo = QString::fromUtf8(c.rotulo).replace(separadores, QStringLiteral("_"));
            const QString copia = QStringLiteral("%1/%2_%3.pdf").arg(pastaPdfs, db.databaseName(), rotulo);
            QFile::remove(copia);
            QFile::copy(arq, copia);
        }
        // the outputs done: the rows let go, as the form lets them go
        for (const auto& dados : e.dados)
            if (dados && dados->emLotes()) dados->liberar();
        const double inteiro = consulta + tp.nsecsElapsed() / 1e9;
        consultas.push_back(consulta);
        inteiros.push_back(inteiro);
        tamanhoPdf = QFileInfo(arq).size();
        pico = std::max(pico, zerado ? picoMemoriaKb() : -1);
        pisosSql.push_back(pisoAntes ? pisoSqlAntes : pisoSqlDe());
        const int amostra = std::min(paginas, 500);
        // the floor's pages: the first ones of the same layout
        auto ra = relatorios::montarRelatorio(e, QStringLiteral("BENCH"));
        devolverMemoria();
        pinturas.push_back(amostra ? pisoPintura(*ra, amostra) * paginas / amostra : 0);
        linhas = e.dados.front()->quantidade();
        // that layout and the count read the rows again: let go, so the read below finds the form's
        // connection free
        for (const auto& dados : e.dados)
            if (dados && dados->emLotes()) dados->liberar();
        // every row read by the engine, as the layout's first pass reads them (nothing laid out),
        // beside the same statements bare, in turns as above
        const double pisoLeituraAntes = pisoAntes ? pisoSqlDe() : 0;
        devolverMemoria();
        QElapsedTimer tl;
        tl.start();
        {
            const relatorios::Execucao el = relatorios::executarDeclaracao(*d, db, v, relatorios::LeituraLinhas::EmLotes, leitura);
            for (const auto& dados : el.dados)
                if (dados) (void)dados->quantidade();
            leituras.push_back(tl.nsecsElapsed() / 1e9);
            for (const auto& dados : el.dados)
                if (dados && dados->emLotes()) dados->liberar();
        }
        pisosLeitura.push_back(pisoAntes ? pisoLeituraAntes : pisoSqlDe());
        if (volta == 0) voltas = qvrbench::Curto(inteiro < 2.0 ? 5 : 3, 2);  // the short run: one round with the floor before, one after
    }
    const double pintura = mediana(pinturas), pisoSql = mediana(pisosSql), inteiro = mediana(inteiros);
    std::printf("%-34s abertura do form (conexão de leitura) %7.3f s\n", c.rotulo, abertura);
    if (inteiros.size() > 1)
        std::printf("%-34s 1º Confirmar após abrir: PDF %7.3f s  PDF/(pintura+SQL) %.2f (com as medianas dos pisos)\n", c.rotulo,
                    inteiros.front(), inteiros.front() / std::max(1e-9, pintura + pisoSql));
    std::printf("%-34s %7d linhas %6d págs  1ª pág %7.3f s  (a última depois dela %.3f s)  PDF %7.3f s  %8.1f págs/s | piso SQL %6.3f s  piso pintura %6.3f s  "
                "PDF/(pintura+SQL) %.2f  (consulta %.3f s, %lld KiB de PDF, pico de memória %ld KiB%s)\n",
                c.rotulo, linhas, paginas, mediana(primeiras), mediana(ultimas), inteiro, paginas / std::max(1e-9, inteiro), pisoSql, pintura,
                inteiro / std::max(1e-9, pintura + pisoSql), mediana(consultas), static_cast<long long>(tamanhoPdf / 1024), pico,
                inteiros.size() > 1 ? QStringLiteral("; medianas de %1 Confirmar").arg(inteiros.size()).toUtf8().constData() : "");
    const double leituraLinhas = mediana(leituras), pisoLeitura = mediana(pisosLeitura);
    std::printf("%-34s leitura de todas as linhas %7.3f s | piso (as mesmas consultas por PQexecParams, como no psql) %7.3f s  "
                "razão %.2f (alvo 1,30)  carga %s\n",
                "", leituraLinhas, pisoLeitura, leituraLinhas / std::max(1e-9, pisoLeitura), qPrintable(carga()));
    if (c.viagens) {
        // the reads of Confirmar once more, traced (not timed): the floor is one PQexecParams per
        // declared statement
        const int viagens = qvrbench::ViagensDe(db, [&] { (void)relatorios::executarDeclaracao(*d, db, v); });
        std::printf("%-34s viagens ao servidor %d | piso %zu (uma por consulta declarada)%s\n", "", viagens, escolhida->consultas.size(),
                    c.documentos ? QStringLiteral("; %1 documentos de cartão na janela").arg(c.documentos(db)).toUtf8().constData() : "");
    }
    return pico;
}

// The log-in of a connection with the bench's settings (the median of five; its close untimed): what
// opening a declared report's form pays for its read-only connection.
double loginConexao(QSqlDatabase db)
{
    std::vector<double> t;
    for (int i = 0; i < 5; ++i) {
        const QString nome = QStringLiteral("bench_login_%1").arg(i);
        {
            QSqlDatabase c = QSqlDatabase::cloneDatabase(db, nome);
            QElapsedTimer r;
            r.start();
            if (!c.open()) throw std::runtime_error(c.lastError().text().toStdString());
            t.push_back(r.nsecsElapsed() / 1e9);
            c.close();
        }
        QSqlDatabase::removeDatabase(nome);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The dashboard's reads for the year's last day beside its five statements alone.
void medirDashboard(QSqlDatabase db)
{
    const QDate hoje(2025, 12, 31);
    double melhor = 1e9, piso = 1e9;
    for (int volta = 0; volta < 3; ++volta) {
        QElapsedTimer t;
        t.start();
        relatorios_financeiro::DadosDashboard d;
        relatorios_financeiro::lerDashboard(db, hoje, d);
        (void)relatorios_financeiro::graficosDashboard(d);
        melhor = std::min(melhor, t.nsecsElapsed() / 1e9);
        double p = 0;
        for (const QString& sql : relatorios_financeiro::consultasDashboard()) {
            relatorios::MontadorConsulta m;
            m.add(sql).bind(QStringLiteral(":pHoje"), hoje);
            p += pisoConsulta(db, m);
        }
        piso = std::min(piso, p);
    }
    std::printf("%-34s abertura %7.3f s (alvo 1 s) | piso das 5 consultas %6.3f s  razão %.2f\n", "dashboard", melhor, piso,
                melhor / std::max(1e-9, piso));
    const int viagens = qvrbench::ViagensDe(db, [&] {
        relatorios_financeiro::DadosDashboard d;
        relatorios_financeiro::lerDashboard(db, hoje, d);
    });
    std::printf("%-34s viagens ao servidor %d | piso %zu (uma por consulta, PQexecParams)\n", "", viagens,
                relatorios_financeiro::consultasDashboard().size());
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int vendas = 100000;
    QString prefixoBanco, so;
    bool soMaior = false;
    const QStringList a = app.arguments();
    for (int i = 1; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--so-maior")) soMaior = true;
        if (i + 1 >= a.size()) continue;
        if (a[i] == QLatin1String("--vendas")) vendas = std::max(1000, a[i + 1].toInt());
        if (a[i] == QLatin1String("--banco")) prefixoBanco = a[i + 1];
        if (a[i] == QLatin1String("--so")) so = a[i + 1];
        if (a[i] == QLatin1String("--pdfs")) pastaPdfs = a[i + 1];
    }
    if (!prefixoBanco.isEmpty() && !funcoes::IdentificadorValido(prefixoBanco)) {
        std::fprintf(stderr, "--banco: nome inválido\n");
        return 2;
    }
    relatorios_vendas::RegistrarDeclaracoesVendas();
    relatorios_financeiro::RegistrarDeclaracoesFinanceiro();
    const QString modelo = qEnvironmentVariable("QVR_TEST_TEMPLATE", QStringLiteral("qvr_template"));
    QSqlDatabase adm = conectarBench(QStringLiteral("adm"), QStringLiteral("postgres"));
    const std::vector<CasoBench> casos{
        {"vendas por dia (ano)", "TFrmRelatorioVendasDiariaProdutos", {{QStringLiteral("mostrar"), QStringLiteral("V")}}},
        {"produtos vendidos (ano)", "TFrmRelatorioVendasDiariaProdutos", {{QStringLiteral("mostrar"), QStringLiteral("P")}}},
        {"total de vendas por período (ano)", "TFrmRelatorioTotalVendasPeriodo", {}},
        {"vendas e recebimentos (ano)", "TFrmRelatorioTotalVendasRecebimentos", {}},
        {"produtos vendidos por cliente 1", "TFrmRelatorioProdutosVendidosCliente", {{QStringLiteral("codigo"), QStringLiteral("1")}}},
        {"curva ABC de produtos", "TFrmRelatorioCurvaAbc", {{QStringLiteral("opcoes"), QStringLiteral("1")}}},
        {"curva ABC de clientes", "TFrmRelatorioCurvaAbc", {{QStringLiteral("opcoes"), QStringLiteral("0")}}},
        {"fluxo de caixa detalhado (ano)", "TFrmRelatorioFluxoCaixaDetalhado", {}, true, &documentosCartaoAno},
    };
    int status = 0;
    long picoMenor = 0, picoGeracaoMenor = 0;
    std::vector<int> tamanhos{vendas / 10, vendas};
    if (soMaior) tamanhos.erase(tamanhos.begin());
    for (const int n : tamanhos) {
        const bool mantido = !prefixoBanco.isEmpty();
        const QString banco = mantido ? QStringLiteral("%1_%2").arg(prefixoBanco.toLower()).arg(n)
                                      : QStringLiteral("bench_relatorios_%1_%2").arg(QCoreApplication::applicationPid()).arg(n);
        const bool existente = mantido && funcoes::ValorSQL(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = :pN"),
                                                            {{QStringLiteral(":pN"), banco}}, adm)
                                                  .toInt() > 0;
        if (!existente) funcoes::ExecuteSQL(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(banco, modelo), adm);
        // the test cluster turns parallel plans off for its many small tests: the bench's database
        // plans as a shop's server does, with the server's own defaults
        QStringList paralelos;
        QSqlQuery q(adm);
        q.exec(QStringLiteral("SELECT name, setting, boot_val FROM pg_settings WHERE name LIKE '%parallel%' AND context IN ('user', 'superuser') "
                              "AND setting IS DISTINCT FROM boot_val AND boot_val IS NOT NULL"));
        while (q.next()) {
            funcoes::ExecuteSQL(QStringLiteral("ALTER DATABASE %1 SET %2 = '%3'").arg(banco, q.value(0).toString(), q.value(2).toString()), adm);
            paralelos << QStringLiteral("%1 %2 → %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        }
        if (!paralelos.isEmpty())
            std::printf("\nno banco do bench, os valores de fábrica do servidor: %s\n", qPrintable(paralelos.join(QStringLiteral(", "))));
        long picoGeracao = 0, picoRelatorios = -1;
        try {
            {
                QSqlDatabase db = conectarBench(banco, banco);
                if (existente) {
                    std::printf("\n%d vendas: o banco %s mantido de uma execução anterior\n", n, qPrintable(banco));
                } else {
                    qvrtest::OpcoesGerador o;
                    o.vendas = n;
                    o.inicio = QDate(2025, 1, 1);
                    o.dias = 365;
                    o.clientes = 2000;
                    o.produtos = 2000;
                    o.recebimentos = n / 5;
                    o.sangrias = n / 100;
                    QElapsedTimer t;
                    t.start();
                    const qvrtest::ResumoGerador g = qvrtest::gerarVendas(db, o);
                    // the station's card rates: debit and single credit of two brands, anticipation; the
                    // third brand and the one outside the table count on their own date, whole
                    const funcoes::Parametros estacao{{QStringLiteral(":pE"), funcoes::NumeroEstacao()}};
                    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM parametros_cartao WHERE estacao = :pE"), estacao, db);
                    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_cartao (estacao, visa_debito_juro, visa_debito_dias_reembolso, "
                                                       "visa_credito_juro_avista, visa_credito_reembolso, master_credito_juro_avista, "
                                                       "master_credito_reembolso, master_debito_juro, master_debito_dias_reembolso, antecipacao_juro) "
                                                       "VALUES (:pE, 1.5, 1, 3, 30, 2.5, 30, 2, 2, 4)"),
                                        estacao, db);
                    funcoes::ExecuteSQL(QStringLiteral("ANALYZE"), db);
                    picoGeracao = picoMemoriaKb();
                    std::printf("\n%d vendas, %d itens, %d movimentos, %d parcelas de cartão, %d cheques gerados por COPY em %.1f s "
                                "(pico de memória até aqui: %ld KiB)\n",
                                g.vendas, g.itens, g.movimentos, g.parcelas, g.cheques, t.nsecsElapsed() / 1e9, picoGeracao);
                }
                for (const CasoBench& c : casos)
                    if (so.isEmpty() || QString::fromUtf8(c.rotulo).contains(so, Qt::CaseInsensitive))
                        picoRelatorios = std::max(picoRelatorios, medir(db, c));
                if (so.isEmpty()) {
                    std::printf("%-34s log-in de uma conexão (a de leitura, paga ao abrir o form) %6.3f s, mediana de 5\n", "", loginConexao(db));
                    medirDashboard(db);
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(banco);
            // the largest of the reports' peaks (-1: the peak could not be reset), and the generator's
            const long pico = picoRelatorios;
            std::printf("pico de memória dos relatórios com %d vendas: %ld KiB%s; do gerador: %ld KiB%s\n", n, pico,
                        picoMenor > 0 && pico > 0 ? QStringLiteral(" (%1× o de %2 vendas; alvo 1,2×)").arg(double(pico) / picoMenor, 0, 'f', 2).arg(vendas / 10).toUtf8().constData()
                                  : "",
                        picoGeracao,
                        picoGeracaoMenor ? QStringLiteral(" (%1×)").arg(double(picoGeracao) / picoGeracaoMenor, 0, 'f', 2).toUtf8().constData() : "");
            if (!picoMenor) picoMenor = pico;
            if (!picoGeracaoMenor) picoGeracaoMenor = picoGeracao;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "erro: %s\n", e.what());
            status = 1;
        }
        if (!mantido) qvrbench::ApagarBanco(adm, banco);
    }
    return status;
}
