// Speed of the Sintegra file.
//   bench_sintegra
// A month of 10,000 authorised invoices of 10 items, 2,000 entries of 5 items and 30,000 NFC-e sales,
// in a clone of the test template (QVR_TEST_TEMPLATE): the generation and its file, beside the floor
// of the same statements read whole through bare libpq and the same bytes written by one write, in
// three rounds, each round's ratio and their median printed with the machine's load. Aim: the median
// within 2x the floor. Then the same month with 100,000 invoices (a million items, 1.1M lines): the
// median within 2x its floor, and the time per item within 1.2x the first (medians). Makes and drops
// its database.
#include "apoio/apoio_bench.h"
#include "apoio/memoria.h"
#include "exchange/sintegra/geracao/geracao_sintegra.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// One string may hold several statements separated by semicolons. The first error ends the process
// with status 2, showing the first 80 characters of the text.
void sql(QSqlDatabase db, const QString& s)
{
    QSqlQuery q(db);
    if (!q.exec(s)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(s.left(80)), qPrintable(q.lastError().text()));
        std::exit(2);
    }
}

// Called again on the same database for the larger month, so it must leave the same state whatever
// was there before. The tables it counts on are emptied and refilled; suppliers and clients are
// kept, and their inserts skip rows that already exist.
void preparar(QSqlDatabase db, int notas)
{
    // Items go before the headers they belong to, and products last, since the other rows refer to
    // them.
    sql(db, QStringLiteral("delete from entrad2; delete from entrad1; delete from nota2; delete from nota1; delete from vendas2; "
                           "delete from vendas1; delete from produtos_estoque; delete from produtos"));
    // Even codes get a 13-digit EAN, as in 7890000000002 for product 2; odd ones get the text SEM
    // GTIN, so both cases occur.
    sql(db, QStringLiteral("insert into produtos (codigo, nome, un, codigo_ean) select g, 'PRODUTO ' || g, 'UN', "
                           "CASE WHEN g % 2 = 0 THEN '789' || lpad(g::text, 10, '0') ELSE 'SEM GTIN' END from generate_series(1, 5000) g"));
    sql(db, QStringLiteral("insert into fornecedores (codigo, nome, cnpj, inscricao, estado) select g, 'FORNECEDOR ' || g, "
                           "'11.222.333/0001-' || lpad(g::text, 2, '0'), '123456', 'SP' from generate_series(1, 50) g on conflict do nothing"));
    // Codes run from 100001 to 100500, the range that the invoices reach with 100001 + g % 500.
    // lpad also cuts to two characters, so g = 123 gives 12 and CNPJs repeat among clients.
    sql(db, QStringLiteral("insert into clientes (codigo, nome, pessoa, cnpj, contribuinte_icms, ie, nome_estado) select 100000 + g, "
                           "'CLIENTE ' || g, 'J', '22.333.444/0001-' || lpad(g::text, 2, '0'), 1, '111222', 'SP' from "
                           "generate_series(1, 500) g on conflict do nothing"));
    // g % 30 spreads the entries over 1 to 30 November, inside the period medir asks for: g = 29
    // falls on the 30th, g = 30 on the 1st.
    sql(db, QStringLiteral("insert into entrad1 (numero, emissao, documento, codigo_fornecedor, serie, modelo, total) select g, "
                           "date '2026-11-01' + (g % 30), g, 1 + g % 50, 1, '55', 500 from generate_series(1, 2000) g"));
    // 10,000 items over 2,000 entries give five each. Every third g takes CFOP 1403 in place of
    // 1102.
    sql(db, QStringLiteral("insert into entrad2 (numero, codigo_produto, cfop, icms, base_icms, valor_icms, custo_total) select "
                           "1 + g % 2000, 1 + g % 5000, CASE WHEN g % 3 = 0 THEN 1403 ELSE 1102 END, 18, 100, 18, 100 from "
                           "generate_series(1, 10000) g"));
    sql(db, QStringLiteral("insert into nota1 (numero, emissao, codigo_cliente, serie, modelo, valor_nota, cstat, status) select g, "
                           "date '2026-11-01' + (g % 30), 100001 + g % 500, 1, '55', 250.37, 100, 'Autorizado o uso da NF-e' from "
                           "generate_series(1, %1) g").arg(notas));
    // With notas * 10 items and 1 + g % notas, each invoice gets exactly ten. At 10,000 invoices
    // or more, the ten items of an invoice share product and CFOP, because notas is then a
    // multiple of 5000 and of 4: invoice 5 gets g = 4, 10004 and so on, all product 5 with CFOP
    // 5405.
    sql(db, QStringLiteral("insert into nota2 (numero, codigo_produto, nome_produto, un, cfop, cst_icms, icms, base_icms, valor_icms, qtd, "
                           "valor_total, desconto, base_subs, valor_ipi) select 1 + g % %1, 1 + g % 5000, 'PRODUTO', 'UN', "
                           "CASE WHEN g % 4 = 0 THEN 5405 ELSE 5102 END, '000', CASE WHEN g % 4 = 0 THEN 0 ELSE 18 END, 25, 4.5, "
                           "1.5, 25.03, 0, 0, 0 from generate_series(1, %2) g")
                .arg(notas)
                .arg(notas * 10));
    // Fixed at 30,000 sales, 1,000 a day, whatever notas is; the short run has them too.
    sql(db, QStringLiteral("insert into vendas1 (numero, emissao, np, total, numero_cfe) select g, date '2026-11-01' + (g % 30), 'N', "
                           "12.5, g from generate_series(1, 30000) g"));
    // Fresh statistics after the bulk load, so that neither the generation nor the floor is
    // planned from outdated row counts.
    sql(db, QStringLiteral("analyze"));
}

// The floor: the same statements, their rows read whole as text through bare libpq (each value's
// bytes counted where libpq keeps them, never converted: what the generation does with them is its
// own work), and the file's bytes written by one write.
double piso(QSqlDatabase db, const exchange::OpcoesSintegra& o, const QByteArray& bytes, const QString& arquivo)
{
    // The libpq handle behind the Qt connection, so the floor runs in the same session as the
    // generation it is compared with.
    PGconn* c = qvrbench::Handle(db);
    QElapsedTimer t;
    t.start();
    // Named variables, because p keeps pointers into them for the whole loop.
    const QByteArray de = o.de.toString(Qt::ISODate).toUtf8(), ate = o.ate.toString(Qt::ISODate).toUtf8();
    const char* p[] = {de.constData(), ate.constData()};
    size_t soma = 0;
    for (QString s : exchange::ConsultasSintegra(o)) {
        // Plain text replacement: a parameter whose name merely begins with :de or :ate would be
        // hit as well, so new ones in these statements need other beginnings.
        s.replace(QStringLiteral(":de"), QStringLiteral("$1")).replace(QStringLiteral(":ate"), QStringLiteral("$2"));
        PGresult* r = PQexecParams(c, s.toUtf8().constData(), 2, nullptr, p, nullptr, nullptr, 0);
        // A failed statement would make the floor too short, so it stops the run.
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "piso: %s\n", PQresultErrorMessage(r));
            std::exit(2);
        }
        for (int i = 0; i < PQntuples(r); ++i)
            for (int j = 0; j < PQnfields(r); ++j) soma += static_cast<size_t>(PQgetlength(r, i, j));
        PQclear(r);
    }
    QFile f(arquivo);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    // The -1 marks a floor whose statements brought back no data.
    return soma > 0 ? t.nsecsElapsed() / 1e6 : -1;
}

// One round: the generation and its floor, one after the other on the same connection.
struct Rodada {
    // Both times are in milliseconds. razao divides by chao, so it has a meaning once the floor
    // has been measured; medir fills both before storing the round.
    double ms = 0, chao = 0;
    double razao() const { return ms / chao; }
};

struct Medida {
    std::vector<Rodada> rodadas;
    int linhas = 0;
    long picoKb = 0;  // the peak resident memory the first generation added
    QString cargaAntes, cargaDepois;
    // the median round by its ratio to the floor
    Rodada mediana() const
    {
        // Sorts a copy, so that the rounds keep the order in which they ran for printing. Ratios
        // 1.8, 1.5 and 2.1 give the round with 1.8.
        std::vector<Rodada> v = rodadas;
        std::sort(v.begin(), v.end(), [](const Rodada& a, const Rodada& b) { return a.razao() < b.razao(); });
        return v[v.size() / 2];
    }
    // The median of the times alone, which may come from another round than mediana(). With
    // 300/200, 280/140 and 320/200 ms the middle ratio is 1.6, from the 320 ms round, while the
    // middle time is 300 ms.
    double msMediano() const
    {
        std::vector<double> v;
        for (const Rodada& r : rodadas) v.push_back(r.ms);
        return qvrbench::Mediana(v);
    }
};

// Expects the tables filled by preparar. Each of the three rounds generates the file, reads it
// back and hands its bytes to the floor.
Medida medir(QSqlDatabase db, const QString& pasta)
{
    exchange::OpcoesSintegra o;
    // The whole month over which preparar spreads its dates; the two must change together.
    o.de = QDate(2026, 11, 1);
    o.ate = QDate(2026, 11, 30);
    o.pasta = pasta;
    o.hoje = QDate(2026, 12, 1);
    const QVariantMap emitente = {{QStringLiteral("emitente_cnpj"), QStringLiteral("12.345.678/0001-90")},
                                  {QStringLiteral("emitente_ie"), QStringLiteral("111.222.333.444")},
                                  {QStringLiteral("emitente_uf"), QStringLiteral("SP")},
                                  {QStringLiteral("emitente_razaosocial"), QStringLiteral("LOJA DO BENCH LTDA")},
                                  {QStringLiteral("emitente_cidade"), QStringLiteral("SAO PAULO")},
                                  {QStringLiteral("emitente_telefone"), QStringLiteral("1133334444")},
                                  {QStringLiteral("responsavel"), QStringLiteral("JOSE")}};
    Medida m;
    // The load is read before and after the rounds, so a reader can tell whether other work
    // disturbed the figures.
    m.cargaAntes = qvrbench::CargaDaMaquina();
    for (int i = 0; i < 3; ++i) {
        QStringList erros;
        QElapsedTimer t;
        t.start();
        QString arquivo;
        // The generation runs inside PicoDe, so the time of the memory measurement itself is part
        // of r.ms. arquivo is captured by reference to bring the path out.
        const long pico = qvrbench::PicoDe([&] { arquivo = exchange::GerarSintegra(db, emitente, o, erros); });
        Rodada r;
        r.ms = t.nsecsElapsed() / 1e6;
        // Later rounds can run in memory the process already holds, so their peaks would say less.
        if (i == 0) m.picoKb = pico;
        QFile f(arquivo);
        f.open(QIODevice::ReadOnly);
        // Read after r.ms was taken, so it does not count as generation time.
        const QByteArray bytes = f.readAll();
        m.linhas = int(bytes.count('\n'));
        // The floor writes beside the generated file under another name and leaves that one as it
        // is.
        r.chao = piso(db, o, bytes, arquivo + QStringLiteral(".piso"));
        m.rodadas.push_back(r);
    }
    m.cargaDepois = qvrbench::CargaDaMaquina();
    return m;
}

// Shows the rounds in the order they ran, then the one with the middle ratio, whose two times
// therefore belong together.
void imprimirRodadas(const Medida& m)
{
    for (size_t i = 0; i < m.rodadas.size(); ++i)
        std::printf("    rodada %zu: geração e arquivo %.1f ms; piso %.1f ms; razão %.2f\n", i + 1, m.rodadas[i].ms, m.rodadas[i].chao,
                    m.rodadas[i].razao());
    const Rodada md = m.mediana();
    std::printf("  mediana de %zu rodadas: geração e arquivo %.1f ms; piso %.1f ms; razão %.2f (meta 2); carga %s -> %s\n",
                m.rodadas.size(), md.ms, md.chao, md.razao(), qPrintable(m.cargaAntes), qPrintable(m.cargaDepois));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString modelo = qEnvironmentVariable("QVR_TEST_TEMPLATE", QStringLiteral("qvr_template"));
    // The process id keeps the databases of simultaneous runs apart.
    const QString nome = QStringLiteral("bench_sintegra_%1").arg(QCoreApplication::applicationPid());
    {
        // Only the handle ends with this block; the connection stays registered as "adm" and is
        // fetched again for the drop.
        QSqlDatabase adm = qvrbench::Conectar(QStringLiteral("adm"), QStringLiteral("postgres"));
        sql(adm, QStringLiteral("create database %1 template %2").arg(nome, modelo));
    }
    int rc = 0;
    {
        QSqlDatabase db = qvrbench::Conectar(QStringLiteral("bench"), nome);
        QTemporaryDir tmp;
        preparar(db, qvrbench::Curto(10000, 100));
        const Medida a = medir(db, tmp.path());
        std::printf("sintegra, 10.000 notas de 10 itens, 2.000 entradas, 30.000 NFC-e: %d linhas "
                    "(piso: as mesmas consultas pela libpq e um write)\n", a.linhas);
        imprimirRodadas(a);
        std::printf("  memória: pico de %.1f MB acima do que o processo tinha, %d linhas\n", a.picoKb / 1024.0, a.linhas);
        // The large month is skipped in the short run or when SINTEGRA_SO_MES is set. rc then
        // stays 0, and the ratio of the first month is printed without being judged.
        if (!qEnvironmentVariableIsSet("SINTEGRA_SO_MES") && !qvrbench::Curto()) {
            // Ten times the invoices, with entries and NFC-e sales unchanged.
            preparar(db, 100000);
            const Medida b = medir(db, tmp.path());
            // Divides by the invoice items, 10 x 10,000 and 10 x 100,000, although the time covers
            // entries and sales too. The results are in ms, and the print multiplies by 1000: 500
            // ms over 100,000 items is 0.005 ms, or 5 us.
            const double porItemA = a.msMediano() / 100000.0, porItemB = b.msMediano() / 1000000.0;
            std::printf("sintegra, 100.000 notas de 10 itens: %d linhas\n", b.linhas);
            imprimirRodadas(b);
            std::printf("  memória: pico de %.1f MB para %d linhas, contra %.1f MB para %d (meta: plana)\n", b.picoKb / 1024.0,
                        b.linhas, a.picoKb / 1024.0, a.linhas);
            std::printf("  por item (medianas): %.2f us contra %.2f us; razão %.2f (meta 1,2)\n", porItemB * 1000, porItemA * 1000,
                        porItemB / porItemA);
            // All three aims must hold together: both ratios to the floor, and the growth per
            // item. Memory is printed but not judged.
            rc = qvrbench::StatusDasMetas(a.mediana().razao() <= 2 && b.mediana().razao() <= 2 && porItemB / porItemA <= 1.2);
        }
    }
    // Placed after the block so that db is already gone; the session must end before the database
    // can be dropped.
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        // Goes through sql, so a failed drop prints the error and ends with status 2 instead of
        // rc.
        sql(adm, QStringLiteral("drop database %1").arg(nome));
    }
    return rc;
}
