/*
 * Turns the active scale products into the fixed-width text files that two scale programs read.
 * ProdutosBalanca loads the rows, a price rule per brand picks the price of the day, linha reduces
 * product and price to field texts, and one column table per file places those texts. The export
 * functions check the folder first, then that the products fit, and only then build the lines and
 * write them. The day comes in from the caller, so the price checked and the price written are the
 * same.
 */
#include "exchange/balancas/balancas.h"
#include "platform/campo_fixo.h"

#include "exchange/sintegra/layout.h"
#include "platform/cp1252.h"
#include "platform/exception.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"

#include <QDir>
#include <QSaveFile>
#include <QSqlQuery>

#include <memory>

namespace exchange {

using sintegra::Campo;
using sintegra::Cod;
using sintegra::Valor;

namespace {

// One product as its lines see it.
struct Linha {
    QString codigo, flag, nome, preco;
    int validade = 0;
    int receita = 0;
};

// Makes a column's reader from a member name. The unary plus turns the captureless lambda into a
// plain function pointer, which lets the tables below be constexpr.
#define F(m) +[](const Linha& l) { return Valor(l.m); }
constexpr const char* nada = nullptr;

// A column is its start (from 1), width, kind, fixed text and reader. A start is the previous
// start plus its width: the name at 8 with 22 characters puts the price at 30.
constexpr std::array<Campo<Linha>, 5> kCadtxt{{{1, 6, Cod::Z, nada, F(codigo)},
                                               {7, 1, Cod::X, nada, F(flag)},
                                               {8, 22, Cod::XT, nada, F(nome)},
                                               {30, 7, Cod::Z, nada, F(preco)},
                                               {37, 3, Cod::I, nada, F(validade)}}};
// The columns cover 1-6, 7, 8-29, 30-36 and 37-39. Widening one means moving the start of those
// after it and this total as well.
static_assert(sintegra::Contiguo(kCadtxt, 39));

// Here receita is the running number given by LinhasRecAss, not the recipe's text. The text has no
// fixed width, so it follows these 24 columns outside the table.
constexpr std::array<Campo<Linha>, 3> kRecAss{{{1, 12, Cod::B, nada, nullptr},
                                               {13, 6, Cod::Z, nada, F(codigo)},
                                               {19, 6, Cod::I, nada, F(receita)}}};
static_assert(sintegra::Contiguo(kRecAss, 24));

// The code is the sole value taken from the product, which is why LinhasSetortxt can pass an empty
// price.
constexpr std::array<Campo<Linha>, 4> kSetortxt{{{1, 12, Cod::C, "GERAL", nullptr},
                                                 {13, 6, Cod::Z, nada, F(codigo)},
                                                 {19, 4, Cod::C, "0000", nullptr},
                                                 {23, 3, Cod::C, "000", nullptr}}};
static_assert(sintegra::Contiguo(kSetortxt, 25));

// The name is split over two columns of 25: one of 30 characters leaves 5 in the second, and
// characters past the 50th are not written. The price has 6 columns here against 7 in kCadtxt,
// hence the different widths the two exports give to conferirCabem.
constexpr std::array<Campo<Linha>, 9> kTxitens{{{1, 2, Cod::C, "01", nullptr},
                                                {3, 2, Cod::C, "00", nullptr},
                                                {5, 1, Cod::X, nada, F(flag)},
                                                {6, 6, Cod::Z, nada, F(codigo)},
                                                {12, 6, Cod::Z, nada, F(preco)},
                                                {18, 3, Cod::I, nada, F(validade)},
                                                {21, 25, Cod::X, nada, +[](const Linha& l) { return Valor(l.nome.left(25)); }},
                                                {46, 25, Cod::X, nada, +[](const Linha& l) { return Valor(l.nome.mid(25, 25)); }},
                                                {71, 4, Cod::C, "0001", nullptr}}};
static_assert(sintegra::Contiguo(kTxitens, 74));
#undef F

// The price in hundredths, digits only.
QString centavos(Decimal preco)
{
    // Two fixed decimals make dropping the point the same as multiplying by 100: 12.5 gives
    // "12.50" and then "1250". The loop below strips leading zeros but keeps the last digit, so
    // 0.05 gives "5" and zero gives "0".
    QString s = preco.roundTo(2).toString(2);
    s.remove(QLatin1Char('.'));
    while (s.size() > 1 && s.startsWith(QLatin1Char('0'))) s.remove(0, 1);
    return s;
}

// Leaves receita at 0; LinhasRecAss sets it afterwards, since the number depends on the product's
// place in the list.
Linha linha(const ProdutoBalanca& p, Decimal preco, bool toledo)
{
    Linha l;
    l.codigo = QString::number(p.codigo);
    l.flag = Pesado(p) ? (toledo ? QStringLiteral("0") : QStringLiteral("P")) : (toledo ? QStringLiteral("1") : QStringLiteral("U"));
    l.nome = p.nome;
    l.preco = centavos(preco);
    l.validade = p.validade;
    return l;
}

// A code, a price or a shelf life wider than its field would shift the line or make two products
// one: such products are listed and nothing is written.
void conferirCabem(const std::vector<ProdutoBalanca>& ps, const std::function<Decimal(const ProdutoBalanca&)>& preco,
                   int larguraPreco)
{
    // Problems are gathered over the whole list, so that the user can correct them in one go. A
    // product appears once, with the first problem found in the order code, price, shelf life.
    QStringList fora;
    for (const ProdutoBalanca& p : ps) {
        // The price limit is counted in digits of hundredths: with a width of 6 the highest price
        // is 9999.99, with 7 it is 99999.99.
        if (p.codigo < 0 || p.codigo > 999999)
            fora << QStringLiteral("%1 - %2: o código tem mais de 6 dígitos").arg(p.codigo).arg(p.nome.trimmed());
        else if (preco(p).isNegative() || centavos(preco(p)).size() > larguraPreco)
            fora << QStringLiteral("%1 - %2: o preço não cabe no arquivo da balança").arg(p.codigo).arg(p.nome.trimmed());
        else if (p.validade < 0 || p.validade > 999)
            fora << QStringLiteral("%1 - %2: a validade (%3 dias) não cabe no arquivo da balança")
                        .arg(p.codigo)
                        .arg(p.nome.trimmed())
                        .arg(p.validade);
    }
    if (!fora.isEmpty())
        throw Exception(QStringLiteral("Nenhum arquivo foi gerado. Corrija estes produtos de balança (ou desmarque-os como "
                                       "de balança) e exporte de novo:\r") +
                        fora.join(u'\r'));
}

// One file's name and its complete lines, built in memory before a file is opened.
struct ArquivoPronto {
    QString nome;
    QStringList linhas;
};

// The files of one scale are a set its software reads together: every one is written aside first,
// and only when all are whole do they take their names, so one that cannot be written leaves the
// earlier set as it was (the ones written aside are dropped).
void gravar(const QString& pasta, const std::vector<ArquivoPronto>& arquivos, const ProgressoBalanca& progresso)
{
    // QSaveFile can be neither copied nor moved, hence the pointers. Leaving by an exception
    // destroys them, and a QSaveFile destroyed without a commit discards its temporary file.
    std::vector<std::unique_ptr<QSaveFile>> prontos;
    for (const ArquivoPronto& a : arquivos) {
        const QString caminho = QDir(pasta).filePath(a.nome);
        auto f = std::make_unique<QSaveFile>(caminho);
        // unbuffered: a write the disk cut short shows in its count (a buffered one is cut at the
        // commit, which still tells success)
        if (!f->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw Exception(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(caminho, f->errorString()));
        QByteArray bytes;
        int feitos = 0;
        for (const QString& l : a.linhas) {
            // Control characters are dealt with before the CR LF is added, so the line end itself
            // does not go through that step.
            bytes += Cp1252::encode(platform::SemCaracteresDeControle(l));
            bytes += "\r\n";
            if (progresso) progresso(a.nome, ++feitos, int(a.linhas.size()));
        }
        if (f->write(bytes) != bytes.size())
            throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1. Verifique se a pasta existe, se há permissão de gravação nela e espaço livre no disco.").arg(caminho));
        prontos.push_back(std::move(f));
    }
    // A separate loop, so that the first file takes its name only after the last one has been
    // written in full.
    for (const auto& f : prontos)
        if (!f->commit())
            throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(f->fileName(), f->errorString()));
}

QString pasta(const char* chave, const char* padrao)
{
    // The setting is read at each call, and one holding only spaces counts as unset. The folder is
    // neither created nor checked here; the exports do the check.
    const QString p = platform::Settings::value(QStringLiteral("Balancas"), QString::fromLatin1(chave)).toString().trimmed();
    return p.isEmpty() ? QDir(platform::dataDir()).filePath(QString::fromLatin1(padrao)) : p;
}

}  // namespace

std::vector<ProdutoBalanca> ProdutosBalanca(QSqlDatabase db, bool porNome)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Makes the driver hand over numeric columns as text, so the prices reach Decimal without
    // passing through a double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q,
                     QStringLiteral("SELECT codigo, nome, un, preco_vista, preco_promocao, data_inicio_promocao, data_fim_promocao, "
                                    "validade, receita FROM produtos WHERE balanca = :nS AND ativo = true ORDER BY ") +
                         (porNome ? QStringLiteral("nome, codigo") : QStringLiteral("codigo")),
                     {{QStringLiteral(":nS"), QStringLiteral("S")}});
    std::vector<ProdutoBalanca> r;
    // The indexes follow the order of the select list. A NULL date becomes an invalid QDate, which
    // the price rules read as missing, and a NULL validade becomes 0.
    while (q.next()) {
        ProdutoBalanca p;
        p.codigo = q.value(0).toLongLong();
        p.nome = q.value(1).toString();
        p.un = q.value(2).toString();
        p.precoVista = Decimal::fromString(q.value(3).toString());
        p.precoPromocao = Decimal::fromString(q.value(4).toString());
        p.inicioPromocao = q.value(5).toDate();
        p.fimPromocao = q.value(6).toDate();
        p.validade = q.value(7).toInt();
        p.receita = q.value(8).toString();
        r.push_back(std::move(p));
    }
    return r;
}

Decimal PrecoFilizola(const ProdutoBalanca& p, const QDate& hoje)
{
    // An invalid QDate sorts before any valid one, so without this line a missing start would pass
    // the comparison below as already begun.
    if (!p.inicioPromocao.isValid()) return p.precoVista;
    const bool correndo = p.inicioPromocao <= hoje && p.fimPromocao.isValid() && p.fimPromocao >= hoje;
    return correndo ? p.precoPromocao : p.precoVista;
}

Decimal PrecoToledo(const ProdutoBalanca& p, const QDate& hoje, bool promocaoAmanha)
{
    // With promocaoAmanha, a promotion starting on the 11th already counts on the 10th, because 11
    // - 1 <= 10. A missing start counts as begun, which leaves the decision to the end date;
    // without an end the normal price stands.
    const bool comecou = !p.inicioPromocao.isValid() || p.inicioPromocao.addDays(promocaoAmanha ? -1 : 0) <= hoje;
    const bool correndo = comecou && p.fimPromocao.isValid() && p.fimPromocao >= hoje;
    return correndo ? p.precoPromocao : p.precoVista;
}

bool Pesado(const ProdutoBalanca& p)
{
    // Case and outer spaces do not matter: " kg " is weighed, while "KGS" is not.
    return p.un.trimmed().toUpper() == QLatin1String("KG");
}

QStringList LinhasCadtxt(const std::vector<ProdutoBalanca>& ps, const QDate& hoje)
{
    QStringList r;
    for (const ProdutoBalanca& p : ps) r << sintegra::Linha(kCadtxt, linha(p, PrecoFilizola(p, hoje), false));
    return r;
}

QStringList LinhasRecAss(const std::vector<ProdutoBalanca>& ps)
{
    QStringList r;
    // Counts the recipes written, not the products: if the first of three products has no recipe,
    // the other two get 1 and 2.
    int n = 0;
    for (const ProdutoBalanca& p : ps) {
        if (p.receita.trimmed().isEmpty()) continue;
        Linha l = linha(p, {}, false);
        l.receita = ++n;
        // The recipe goes out as stored, since the trim above serves only the test for blank, and
        // an "@" closes it.
        r << sintegra::Linha(kRecAss, l) + p.receita + QLatin1Char('@');
    }
    return r;
}

QStringList LinhasSetortxt(const std::vector<ProdutoBalanca>& ps)
{
    QStringList r;
    for (const ProdutoBalanca& p : ps) r << sintegra::Linha(kSetortxt, linha(p, {}, false));
    return r;
}

QStringList LinhasTxitens(const std::vector<ProdutoBalanca>& ps, const QDate& hoje, bool promocaoAmanha)
{
    QStringList r;
    // The recipe follows column 74 without a closing mark; a product with an empty one ends at the
    // fixed columns.
    for (const ProdutoBalanca& p : ps)
        r << sintegra::Linha(kTxitens, linha(p, PrecoToledo(p, hoje, promocaoAmanha), true)) + p.receita;
    return r;
}

QString PastaFilizola() { return pasta("PastaFilizola", "Filizola"); }
QString PastaToledo() { return pasta("PastaToledo", "Toledo"); }

QString MensagemPastaBalanca(const QString& pasta)
{
    return QStringLiteral("É  necessario Que exista o Diretório \"%1\" para gerar os arquivos").arg(QDir::toNativeSeparators(pasta));
}

void ExportarFilizola(const std::vector<ProdutoBalanca>& ps, const QString& pasta, const QDate& hoje,
                      const ProgressoBalanca& progresso)
{
    if (!QDir(pasta).exists()) throw Exception(MensagemPastaBalanca(pasta));
    // The 7 must stay equal to the price width in kCadtxt, and the price rule must be the one
    // LinhasCadtxt uses; otherwise the check would pass prices that do not fit the line.
    conferirCabem(ps, [&](const ProdutoBalanca& p) { return PrecoFilizola(p, hoje); }, 7);
    gravar(pasta,
           {{QStringLiteral("CADTXT.TXT"), LinhasCadtxt(ps, hoje)},
            {QStringLiteral("REC_ASS.TXT"), LinhasRecAss(ps)},
            {QStringLiteral("SETORTXT.TXT"), LinhasSetortxt(ps)}},
           progresso);
}

void ExportarToledo(const std::vector<ProdutoBalanca>& ps, const QString& pasta, const QDate& hoje, bool promocaoAmanha,
                    const ProgressoBalanca& progresso)
{
    if (!QDir(pasta).exists()) throw Exception(MensagemPastaBalanca(pasta));
    // The 6 is the price width in kTxitens. The same promocaoAmanha goes to the check and to the
    // lines, because it can change which price is written.
    conferirCabem(ps, [&](const ProdutoBalanca& p) { return PrecoToledo(p, hoje, promocaoAmanha); }, 6);
    gravar(pasta, {{QStringLiteral("TXITENS.TXT"), LinhasTxitens(ps, hoje, promocaoAmanha)}}, progresso);
}

}  // namespace exchange
