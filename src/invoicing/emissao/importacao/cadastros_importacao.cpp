/*
 * Matches the recipient, the carrier and the items of an imported note against the registries and
 * inserts what is absent. People and companies are found by the digits of their document, products
 * by code or by imported code. A customer already registered is overwritten with the file's data,
 * while a carrier or product already there is left as it is. The caller must have a transaction
 * open: the customer's row lock lasts only as long as it does, and PostgreSQL refuses a SAVEPOINT
 * outside one.
 */
#include "invoicing/emissao/importacao/cadastros_importacao.h"

#include "invoicing/emissao/importacao/leitura_arquivo.h"
#include "fiscal/print/danfe/formatos.h"
#include "platform/pg/pgdireto.h"
#include "products/cadastro.h"
#include "shell/funcoes_sql.h"

#include <QRegularExpression>

#include <optional>

namespace nfeimportacao {

namespace {

// Blank text becomes SQL NULL rather than an empty string; anything else is stored trimmed.
std::optional<QString> textoCadastros(const QString& t)
{
    const QString s = t.trimmed();
    return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
}

int contribuinteCadastros(TpcnindIEDest i)
{
    switch (i) {
    case inContribuinte: return 1;
    case inIsento: return 2;
    case inNaoContribuinte: return 9;
    }
    // Reached only by a value outside the enumeration, which then counts as a non-contributor.
    return 9;
}

// A product's row by a condition on one bound value: its code and fiscal profile.
std::optional<std::pair<qint64, qint64>> produtoCadastros(QSqlDatabase db, const QString& condicao, const QString& valor)
{
    // The condition is joined into the SQL text, so it must be a fixed string of this code; only
    // the value is bound. Inactive products do not match, and the lowest code wins when several
    // rows share an imported code.
    const pgdireto::Resultado r = pgdireto::Executa(
        db, QStringLiteral("SELECT codigo, COALESCE(codigo_perfil_fiscal, 0) FROM produtos WHERE ") + condicao
                + QStringLiteral(" AND ativo = true ORDER BY codigo LIMIT 1"),
        {valor});
    if (r.vazio())
        return std::nullopt;
    return std::make_pair(r.linhas[0][0].value_or(QString()).toLongLong(), r.linhas[0][1].value_or(QString()).toLongLong());
}

// The lowest code of the registry's row whose CPF or CNPJ has these digits, whatever their
// punctuation (0: none); `travar`: the row locked.
int codigoPorDocumentoCadastros(QSqlDatabase db, const QString& tabela, const QString& digitos, bool travar)
{
    // Without this test an empty string would equal the stripped cpf of every row that has none,
    // and an arbitrary customer or carrier would be taken for the match.
    if (digitos.isEmpty())
        return 0;
    // A table name cannot be a bound parameter, so Qt's %1 inserts it and callers pass literals;
    // $1 is the server's parameter, used twice for one value. A stored 123.456.789-09 is found by
    // 12345678909.
    const pgdireto::Resultado r = pgdireto::Executa(
        db,
        QStringLiteral("SELECT codigo FROM %1 WHERE regexp_replace(COALESCE(cpf, ''), '[^0-9]', '', 'g') = $1 "
                       "OR regexp_replace(COALESCE(cnpj, ''), '[^0-9]', '', 'g') = $1 ORDER BY codigo LIMIT 1")
                .arg(tabela)
            + (travar ? QStringLiteral(" FOR UPDATE") : QString()),
        {digitos});
    return r.vazio() ? 0 : r.linhas[0][0].value_or(QString()).toInt();
}

// A new product from the item: the item's unit value as prices and cost, no stock, profile 1, its
// GTIN when the file has one (the generation writes it back as cEAN).
void registrarProdutoCadastros(QSqlDatabase db, qint64 codigo, const QString& codigoImportado, const TProd& p)
{
    const QString valor = p.vUnCom.toString(5);
    // Seven zeros stand for no CEST and end up as NULL.
    const QString cest = p.CEST.trimmed() == QLatin1String("0000000") ? QString() : p.CEST.trimmed();
    const bool combustivel = p.comb.cProdANP > 0;
    const QString ean = p.cEAN.trimmed();
    // Accepts 8, 12 or 13 digits. Anything else, such as the text SEM GTIN or a 14-digit code,
    // leaves codigo_ean NULL.
    static const QRegularExpression gtin(QStringLiteral("^([0-9]{8}|[0-9]{12,13})$"));
    // $7 appears three times, for the cost and both prices. The name is cut to 100 characters and
    // the unit to 4.
    pgdireto::Executa(
        db,
        QStringLiteral("INSERT INTO produtos (codigo, codigo_importado, nome, un, ncm, cest, custo, preco_vista, preco_prazo, "
                       "ml, juros, estoque, codigo_anp, produto_especifico, codigo_perfil_fiscal, ativo, codigo_ean) "
                       "VALUES ($1, $2, $3, $4, $5, $6, $7, $7, $7, 0, 0, 0, $8, $9, 1, true, $10)"),
        {QString::number(codigo), textoCadastros(codigoImportado), p.xProd.trimmed().left(100), p.uCom.trimmed().left(4),
         textoCadastros(p.NCM), textoCadastros(cest), valor,
         combustivel ? std::optional<QString>(QString::number(p.comb.cProdANP)) : std::nullopt,
         combustivel ? QStringLiteral("S") : QStringLiteral("N"),
         gtin.match(ean).hasMatch() ? std::optional<QString>(ean) : std::nullopt});
}

}  // namespace

QString FormatarCpfCnpj(const QString& digitos)
{
    if (digitos.isEmpty())
        return QString();
    // Restores lost leading zeros before formatting: up to 11 digits are padded to a CPF's 11,
    // longer ones to a CNPJ's 14. So 1234567890 becomes 01234567890, and a 12-digit value gains
    // two zeros.
    return danfe::formatarCNPJCPF(digitos.rightJustified(digitos.size() < 12 ? 11 : 14, u'0'));
}

QString FormatarCep(int cep)
{
    return cep <= 0 ? QString() : danfe::formatarCEP(cep);
}

QString FormatarTelefone(const QString& fone)
{
    // the printed form of a landline's or a mobile's number; other lengths kept as their digits
    const QString d = DigitosDocumento(fone);
    return d.size() == 10 || d.size() == 11 ? danfe::formatarFone(d) : d;
}

int GravarDestinatario(QSqlDatabase db, const TDest& dest)
{
    const QString digitos = DigitosDocumento(dest.CNPJCPF);
    // The same limit of 12 digits as in FormatarCpfCnpj, so the person type agrees with the padded
    // form. A recipient without a document is stored as J with both cpf and cnpj NULL.
    const bool pessoaFisica = !digitos.isEmpty() && digitos.size() < 12;
    // Without digits the code is 0, so such a recipient is registered as a new customer at each
    // import.
    int codigo = codigoPorDocumentoCadastros(db, QStringLiteral("clientes"), digitos, true);
    const TenderDest& e = dest.EnderDest;
    // The order is that of colunas and of $1 to $18, so a field added or moved must change in all
    // of them; the casts on $8 and $13 follow the positions of the taxpayer indicator and the
    // state code. The state comes from the first two digits of the seven-digit municipality code:
    // 3550308 / 100000 = 35.
    const std::vector<pgdireto::Valor> dados = {
        dest.xNome.trimmed().left(100),
        textoCadastros(dest.IE),
        textoCadastros(dest.IM),
        textoCadastros(dest.Email),
        pessoaFisica ? QStringLiteral("F") : QStringLiteral("J"),
        pessoaFisica ? textoCadastros(FormatarCpfCnpj(digitos)) : std::nullopt,
        pessoaFisica ? std::nullopt : textoCadastros(FormatarCpfCnpj(digitos)),
        QString::number(contribuinteCadastros(dest.indIEDest)),
        textoCadastros(FormatarCep(e.CEP)),
        textoCadastros(e.xLgr.left(100)),
        e.cMun > 0 ? std::optional<QString>(QString::number(e.cMun)) : std::nullopt,
        textoCadastros(e.xMun.left(100)),
        e.cMun > 0 ? std::optional<QString>(QString::number(e.cMun / 100000)) : std::nullopt,
        textoCadastros(e.UF.left(2)),
        textoCadastros(e.nro.left(10)),
        textoCadastros(e.xCpl.left(100)),
        textoCadastros(e.xBairro.left(25)),
        textoCadastros(FormatarTelefone(e.fone)),
    };
    static const QString colunas = QStringLiteral("nome, ie, inscricao_municipal, email, pessoa, cpf, cnpj, contribuinte_icms, cep, "
                                                  "endereco, codigo_cidade, nome_cidade, codigo_estado, nome_estado, numero, "
                                                  "complemento, bairro, telefone");
    std::vector<pgdireto::Valor> p = dados;
    if (codigo) {
        // the file's data, but the customer's sex stays as registered
        p.push_back(QString::number(codigo));
        // Every listed column is set, so a field missing from the file clears the registered one:
        // a blank e-mail becomes NULL.
        pgdireto::Executa(db,
                          QStringLiteral("UPDATE clientes SET (%1) = ($1, $2, $3, $4, $5, $6, $7, $8::integer, $9, $10, $11, $12, "
                                         "$13::integer, $14, $15, $16, $17, $18) WHERE codigo = $19")
                              .arg(colunas),
                          p);
        return codigo;
    }
    // the customer registry's key, as its own form takes it
    codigo = int(funcoes::ProximoCodigoTabela(QStringLiteral("clientes"), QStringLiteral("codigo"), db));
    // Pushed after the 18 data values, the code is $19 here as in the UPDATE.
    p.push_back(QString::number(codigo));
    pgdireto::Executa(db,
                      QStringLiteral("INSERT INTO clientes (%1, codigo, sexo) VALUES ($1, $2, $3, $4, $5, $6, $7, $8::integer, $9, $10, "
                                     "$11, $12, $13::integer, $14, $15, $16, $17, $18, $19, 'M')")
                          .arg(colunas),
                      p);
    return codigo;
}

int GravarTransportadora(QSqlDatabase db, const TTransporta& t)
{
    const QString digitos = DigitosDocumento(t.CNPJCPF);
    // Neither document nor name means the note brings no carrier, reported as code 0.
    if (digitos.isEmpty() && t.xNome.trimmed().isEmpty())
        return 0;
    // No lock is asked for, since the found row is not updated. A carrier with a name but no
    // document always gets 0 here and goes on to the INSERT.
    if (const int codigo = codigoPorDocumentoCadastros(db, QStringLiteral("transportadoras"), digitos, false))
        return codigo;
    const bool pessoaFisica = !digitos.isEmpty() && digitos.size() < 12;
    // The code is not supplied: the database assigns it and RETURNING brings it back.
    const pgdireto::Resultado r = pgdireto::Executa(
        db,
        QStringLiteral("INSERT INTO transportadoras (nome, pessoa, cpf, cnpj, inscricao, endereco, cidade, estado) "
                       "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) RETURNING codigo"),
        {t.xNome.trimmed().left(45), pessoaFisica ? QStringLiteral("F") : QStringLiteral("J"),
         pessoaFisica ? textoCadastros(FormatarCpfCnpj(digitos)) : std::nullopt,
         pessoaFisica ? std::nullopt : textoCadastros(FormatarCpfCnpj(digitos)), textoCadastros(t.IE.trimmed().left(20)),
         textoCadastros(t.xEnder.trimmed().left(45)), textoCadastros(t.xMun.trimmed().left(25)), textoCadastros(t.UF.trimmed().left(2))});
    return r.linhas[0][0].value_or(QString()).toInt();
}

ProdutoImportado ProdutoDoItem(QSqlDatabase db, const TProd& prod)
{
    ProdutoImportado r;
    const QString cProd = prod.cProd.trimmed();
    bool numerico = !cProd.isEmpty();
    for (const QChar c : cProd)
        numerico = numerico && c.isDigit();
    // The conversion also clears numerico on overflow, so a code of 20 digits is handled as text.
    // A numeric one loses its leading zeros: 00123 looks for product 123.
    qint64 codigo = numerico ? cProd.toLongLong(&numerico) : 0;
    if (!numerico)
        r.codigoImportado = cProd;
    // In PostgreSQL one failed statement blocks the rest of the transaction; the savepoint
    // confines that to this item, so the others can still be imported.
    pgdireto::Executa(db, QStringLiteral("SAVEPOINT produto_importado"));
    try {
        const auto achado = numerico ? produtoCadastros(db, QStringLiteral("codigo = $1::bigint"), QString::number(codigo))
                                     : produtoCadastros(db, QStringLiteral("codigo_importado = $1"), cProd);
        if (achado) {
            r.codigo = achado->first;
            r.perfil = achado->second;
        } else {
            // A numeric code that was not found is registered under that same number; only a text
            // code needs a generated one, with the original kept in codigo_importado.
            if (!numerico)
                codigo = cadastro::GeraCodigoProduto(db);
            r.codigo = codigo;
            registrarProdutoCadastros(db, codigo, r.codigoImportado, prod);
            // Must agree with the profile written as a literal in the INSERT of
            // registrarProdutoCadastros.
            r.perfil = 1;
        }
        pgdireto::Executa(db, QStringLiteral("RELEASE SAVEPOINT produto_importado"));
    } catch (const std::exception& e) {
        // a conflict or a lost connection fails the whole import (to be retried); anything else
        // costs only this product
        if (const auto* b = dynamic_cast<const EDatabaseError*>(&e); b && (b->IsRetryable() || b->IsConnectionLost()))
            throw;
        // The rollback must come first, because a failed transaction refuses RELEASE. It leaves
        // the savepoint itself in place, so the release then drops it and none pile up from item
        // to item.
        pgdireto::Executa(db, QStringLiteral("ROLLBACK TO SAVEPOINT produto_importado"));
        pgdireto::Executa(db, QStringLiteral("RELEASE SAVEPOINT produto_importado"));
        // r.codigo may already hold the code whose INSERT failed, so the failure shows in erro and
        // in the zero profile, not in the code.
        r.perfil = 0;
        r.erro = QStringLiteral("Erro ao gravar o produto %1 (%2): %3").arg(cProd, prod.xProd.trimmed(), funcoes::MensagemErroUsuario(e));
    }
    return r;
}

}  // namespace nfeimportacao
