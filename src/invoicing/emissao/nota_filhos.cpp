// The note's look-ups, items, linked coupons and referenced keys.

#include "invoicing/emissao/nota_nfe.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>

#include <limits>

namespace nfeemissao {

namespace {

// A code typed in a key field: digits only (letters never reach an integer parameter).
std::optional<qint64> codigoFilhos(const QString& texto)
{
    const QString t = texto.trimmed();
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    // toLongLong takes a leading sign, so signs are refused apart: " 12 " gives 12, while "-5",
    // "+5", "1a" and a number too large for 64 bits give nothing.
    if (!ok || t.isEmpty() || t.startsWith(u'-') || t.startsWith(u'+'))
        return std::nullopt;
    return v;
}

// A child row of the note whose commit's answer may be lost: looked for by its key once the
// connection is made again, so that the clerk's second try does not leave it twice in the note.
template <typename Fn>
void GravarFilho(QSqlDatabase db, const QString& tabela, const QString& chave, const qint64& valor,
                 const funcoes::Parametros& nota, Fn&& fn)
{
    // `valor` is a reference because `fn` assigns the key while it runs; the check below then
    // reads the key drawn, not the zero the caller started with.
    funcoes::EmTransacaoConferida(db, fn, [&] {
        funcoes::Parametros p = nota;
        p.emplace_back(QStringLiteral(":pChave"), valor);
        // A key still at zero means no number was drawn, so there is no row to look for and the
        // query is spared.
        return valor > 0 &&
               funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :pChave AND numero = :wNumero AND loja = :wLoja")
                                     .arg(tabela, chave),
                                 p, db)
                   .isValid();
    });
}

// The text of a child row whose outcome is not known (the connection not made again).
RespostaNFe FilhoIncerto(const std::exception& e, const QString& gravando, const QString& conferir, PaginaNFe pagina)
{
    return RespostaFalhaGravacao(e, {gravando, QStringLiteral("ela foi incluída na nota"), conferir, QStringLiteral("incluir de novo"), {}},
                                 pagina);
}

// `maximo` counts characters, not value: with 3, "007" passes and "1234" does not. An empty text
// is refused too.
bool digitosFilhos(const QString& t, int maximo)
{
    if (t.isEmpty() || t.size() > maximo)
        return false;
    for (const QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}

}  // namespace

shell::ConfigPesquisa NotaNFe::PesquisaCliente()
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("clientes");
    c.chave = QStringLiteral("codigo");
    c.colunaPesquisa = QStringLiteral("nome");
    c.colunas = QStringLiteral("codigo, nome, fantasia, cnpj, cpf");
    // The captions follow the order of the names in `colunas`, so a column added there needs its
    // caption at the same place.
    c.descricoes = {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Fantasia"), QStringLiteral("CNPJ"),
                    QStringLiteral("CPF")};
    c.titulo = QStringLiteral("Pesquisa De Clientes ");
    c.nome = QStringLiteral("FrmEmitirNFEPesquisaCliente");
    return c;
}

shell::ConfigPesquisa NotaNFe::PesquisaTransportadora()
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("transportadoras");
    c.chave = QStringLiteral("codigo");
    c.colunaPesquisa = QStringLiteral("nome");
    c.colunas = QStringLiteral("codigo, nome, placa");
    c.titulo = QStringLiteral("Pesquisa De TRANSPORTADORA");
    c.nome = QStringLiteral("FrmEmitirNFEPesquisaTransportadora");
    return c;
}

shell::ConfigPesquisa NotaNFe::PesquisaCidades()
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("cidades");
    c.chave = QStringLiteral("codigo_cidade");
    c.colunaPesquisa = QStringLiteral("nome_cidade");
    c.colunas = QStringLiteral("codigo_cidade, nome_cidade, nome_uf, codigo_estado, sigla_estado");
    // Captions are given for the first three columns; codigo_estado and sigla_estado have none.
    c.descricoes = {QStringLiteral("Código"), QStringLiteral("Cidade"), QStringLiteral("Estado")};
    c.titulo = QStringLiteral("Pesquisa De Cidades ");
    c.nome = QStringLiteral("FrmEmitirNFEPesquisaCidades");
    return c;
}

// Stores the customer's code together with the name to be printed, so the two columns change in
// one UPDATE. An empty text clears both and is accepted; an unknown code clears both and is
// refused, with the focus sent back to the code field.
RespostaNFe NotaNFe::DefinirCliente(const QString& texto)
{
    const RespostaNFe r = SomenteEdicao();
    if (!r.Ok())
        return r;
    // An invalid QVariant is bound as SQL NULL.
    const QVariant nulo;
    if (texto.trimmed().isEmpty()) {
        Gravar({{QStringLiteral("codigo_cliente"), nulo}, {QStringLiteral("nome_cliente"), nulo}});
        return RespostaNFe::Sim();
    }
    const auto codigo = codigoFilhos(texto);
    QSqlQuery q(m_db);
    // A code above the int range never reaches the query: 3000000000 leaves `q` unexecuted and is
    // answered as not found below.
    if (codigo && *codigo <= std::numeric_limits<int>::max())
        funcoes::Executa(q, QStringLiteral("SELECT codigo, nome, pessoa, cpf, cnpj, fantasia FROM clientes WHERE codigo = :nCod"),
                         {{QStringLiteral(":nCod"), *codigo}});
    // isActive comes before next because `q` was not executed when the code was unreadable or too
    // large.
    if (!codigo || !q.isActive() || !q.next()) {
        Gravar({{QStringLiteral("codigo_cliente"), nulo}, {QStringLiteral("nome_cliente"), nulo}});
        return RespostaNFe::Nao(QStringLiteral("Código não encontrado!"), PaginaNFe::Nenhuma, CampoNFe::CodigoCliente);
    }
    const QString nome = q.value(1).toString().trimmed();
    const QString pessoa = q.value(2).toString().trimmed().toUpper();
    const QString fantasia = q.value(5).toString().trimmed();
    // An F customer needs a CPF and a J customer a CNPJ; a record with another value in `pessoa`
    // passes both tests.
    if (pessoa == QLatin1String("F") && q.value(3).toString().trimmed().isEmpty()) {
        Gravar({{QStringLiteral("codigo_cliente"), nulo}});
        return RespostaNFe::Nao(QStringLiteral("CPF inválido, verifique o cadastro!!!"), PaginaNFe::Nenhuma, CampoNFe::CodigoCliente);
    }
    if (pessoa == QLatin1String("J") && q.value(4).toString().trimmed().isEmpty()) {
        Gravar({{QStringLiteral("codigo_cliente"), nulo}});
        return RespostaNFe::Nao(QStringLiteral("CNPJ inválido, verifique o cadastro!!!"), PaginaNFe::Nenhuma, CampoNFe::CodigoCliente);
    }
    // The printed name depends on the kind of customer. With nome "A" and fantasia "B", an F
    // prints "A" and a J prints "B"; each falls back to the other name when its own is empty.
    // Other kinds print nome as it is.
    QString impresso = nome;
    if (pessoa == QLatin1String("F"))
        impresso = nome.isEmpty() ? fantasia : nome;
    else if (pessoa == QLatin1String("J"))
        impresso = fantasia.isEmpty() ? nome : fantasia;
    // The narrowing to int loses nothing, as the code was held to the int range before the query.
    // The name is cut to 100 characters.
    Gravar({{QStringLiteral("codigo_cliente"), int(*codigo)}, {QStringLiteral("nome_cliente"), impresso.left(100)}});
    return RespostaNFe::Sim(CampoNFe::NomeCliente);
}

// Works as DefinirCliente does, with the same range test before the query, and also brings the
// vehicle plate from the carrier's record. The refusal names the carrier page and no field.
RespostaNFe NotaNFe::DefinirTransportadora(const QString& texto)
{
    const RespostaNFe r = SomenteEdicao();
    if (!r.Ok())
        return r;
    const QVariant nulo;
    if (texto.trimmed().isEmpty()) {
        Gravar({{QStringLiteral("codigo_transportadora"), nulo}, {QStringLiteral("nome_transportadora"), nulo}});
        return RespostaNFe::Sim();
    }
    const auto codigo = codigoFilhos(texto);
    QSqlQuery q(m_db);
    if (codigo && *codigo <= std::numeric_limits<int>::max())
        funcoes::Executa(q, QStringLiteral("SELECT codigo, nome, placa FROM transportadoras WHERE codigo = :nCod"),
                         {{QStringLiteral(":nCod"), *codigo}});
    if (!codigo || !q.isActive() || !q.next()) {
        Gravar({{QStringLiteral("codigo_transportadora"), nulo}, {QStringLiteral("nome_transportadora"), nulo}});
        return RespostaNFe::Nao(QStringLiteral("Código não encontrado!"), PaginaNFe::Transportadora, CampoNFe::Nenhum);
    }
    // The plate replaces the one in the note even when the carrier has none: a null stays null
    // instead of becoming an empty text.
    Gravar({{QStringLiteral("codigo_transportadora"), int(*codigo)},
            {QStringLiteral("nome_transportadora"), q.value(1).toString().left(45)},
            {QStringLiteral("placa_transportadora"), q.value(2).isNull() ? QVariant() : QVariant(q.value(2).toString().left(8))}});
    return RespostaNFe::Sim(CampoNFe::PlacaTransportadora);
}

// The city code is handled as text from the field to the column, so leading zeros are kept and no
// integer parsing refuses it; a code with letters is simply not found.
RespostaNFe NotaNFe::DefinirCidadeEntrega(const QString& texto)
{
    const RespostaNFe r = SomenteEdicao();
    if (!r.Ok())
        return r;
    const QVariant nulo;
    const QString codigo = texto.trimmed();
    if (codigo.isEmpty()) {
        Gravar({{QStringLiteral("codigo_cidade_entrega"), nulo}, {QStringLiteral("cidade_entrega"), nulo}});
        return RespostaNFe::Sim();
    }
    QSqlQuery q(m_db);
    funcoes::Executa(q, QStringLiteral("SELECT nome_cidade, sigla_estado FROM cidades WHERE codigo_cidade = :nCod"),
                     {{QStringLiteral(":nCod"), codigo}});
    if (!q.next()) {
        Gravar({{QStringLiteral("codigo_cidade_entrega"), nulo}, {QStringLiteral("cidade_entrega"), nulo}});
        return RespostaNFe::Nao(QStringLiteral("Código não encontrado!"), PaginaNFe::DadosEntrega, CampoNFe::CodigoCidadeEntrega);
    }
    // The state is taken from the city found, so after a valid code it matches the city and not
    // what was in the note before.
    Gravar({{QStringLiteral("codigo_cidade_entrega"), codigo.left(8)},
            {QStringLiteral("cidade_entrega"), q.value(0).toString().left(120)},
            {QStringLiteral("estado_entrega"), q.value(1).toString().left(2)}});
    return RespostaNFe::Sim(CampoNFe::IncluirProduto);
}

RespostaNFe NotaNFe::DefinirFrete(const QString& frete)
{
    const RespostaNFe r = SomenteEdicao();
    if (!r.Ok())
        return r;
    // Freight "3", which CriarNova also gives a new note, clears the delivery place and leaves
    // weights and volumes as they are. Other values keep the delivery place and have weights and
    // volumes totalled again, after the new freight is in the header.
    if (frete == QLatin1String("3")) {
        Gravar({{QStringLiteral("frete"), frete}, {QStringLiteral("local_entrega"), QVariant()}});
        return RespostaNFe::Sim();
    }
    Gravar({{QStringLiteral("frete"), frete}});
    TotalizaPesoVolumes();
    return RespostaNFe::Sim();
}

void NotaNFe::SairFrete()
{
    if (!m_editando)
        return;
    // The delivery place is kept only when freight is active in a note opened by Alterar. In a new
    // note m_flagAlterar is false, so the zero is written whatever the freight.
    if (FreteAtivo() && m_flagAlterar)
        return;
    Gravar({{QStringLiteral("local_entrega"), 0}});
}

// Its one effect is to remove the blank item rows of the loaded note. AbrirNova and Alterar call
// it after loading the header, since the deletion goes by m_numero.
void NotaNFe::AtualizaSQL()
{
    if (m_numero)
        LimparItensVazios();
}

// IncluirItem creates its row without a product code; a row never filled in afterwards is what
// this removes.
void NotaNFe::LimparItensVazios()
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM nota2 WHERE numero = :wNumero AND codigo_produto IS NULL AND loja = :wLoja"), Chave(),
                        m_db);
}

// Blank rows are left out here although Itens lists them, so the two can differ: two filled items
// and one blank row count as 2 while Itens, over both types, gives 3.
int NotaNFe::ContarItens() const
{
    return funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM nota2 WHERE numero = :wNumero AND loja = :wLoja "
                                            "AND codigo_produto IS NOT NULL"),
                             Chave(), m_db)
        .toInt();
}

std::vector<LinhaItemNFe> NotaNFe::Itens(const QString& tipo) const
{
    std::vector<LinhaItemNFe> out;
    if (!m_numero)
        return out;
    QSqlQuery q(m_db);
    // The driver then hands numeric columns over as text, so quantities and prices are not rounded
    // through a double on their way to the strings of LinhaItemNFe.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q,
                     QStringLiteral("SELECT pk, codigo_produto, nome_produto, qtd, valor_un, valor_total FROM nota2 "
                                    "WHERE numero = :wNumero AND loja = :wLoja AND p_s = :pTipo ORDER BY pk"),
                     Chave({{QStringLiteral(":pTipo"), tipo}}));
    while (q.next())
        out.push_back(LinhaItemNFe{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                                   q.value(3).toString(), q.value(4).toString(), q.value(5).toString()});
    return out;
}

// Adds a blank item row and returns its key, for the caller to fill in. Returns 0 when no note is
// being edited. A type other than "S" is stored as "P".
qint64 NotaNFe::IncluirItem(const QString& tipo)
{
    if (!m_editando || m_numero <= 0)
        return 0;
    qint64 pk = 0;
    GravarFilho(m_db, QStringLiteral("nota2"), QStringLiteral("pk"), pk, Chave(), [&] {
        // The key is drawn inside the transaction: without the program's generator, Sequencia
        // takes a lock that lasts only until the transaction ends, and a key drawn earlier could
        // be drawn by another station too.
        pk = Sequencia(QStringLiteral("nota2"), QStringLiteral("pk"));
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota2 (pk, numero, loja, p_s) VALUES (:pPk, :wNumero, :wLoja, :pTipo)"),
                            Chave({{QStringLiteral(":pPk"), pk}, {QStringLiteral(":pTipo"), tipo == QLatin1String("S") ? tipo : QStringLiteral("P")}}),
                            m_db);
    });
    return pk;
}

void NotaNFe::ExcluirItem(qint64 pk)
{
    if (!m_editando)
        return;
    // Number and store stay in the condition so that a key belonging to another note deletes
    // nothing.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM nota2 WHERE pk = :pPk AND numero = :wNumero AND loja = :wLoja"),
                        Chave({{QStringLiteral(":pPk"), pk}}), m_db);
    // The totals are worked out again from the remaining rows, so the deletion has to come first.
    AtualizaValores();
    TotalizaPesoVolumes();
}

// Checks the ECF, then the COO, then the model, and reports the first that fails. Whichever it is,
// the refusal leads to the coupons page and the ECF field.
RespostaNFe NotaNFe::IncluirCupom(const QString& ecf, const QString& coo, const QString& modelo)
{
    if (m_numero <= 0)
        return RespostaNFe::Nao(QStringLiteral("Nenhum Registro Selecionado Para Alteração !"));
    auto recusa = [](const QString& texto) {
        RespostaNFe r = RespostaNFe::Nao(texto, PaginaNFe::Cupons, CampoNFe::NumeroEcf);
        r.titulo = QStringLiteral("verificar");
        return r;
    };
    // Limits of 3 digits here and 6 for the COO also keep the later toInt calls within range: the
    // largest values are 999 and 999999.
    if (!digitosFilhos(ecf.trimmed(), 3))
        return recusa(QStringLiteral("Você Precisa informar o número do ECF"));
    if (!digitosFilhos(coo.trimmed(), 6))
        return recusa(QStringLiteral("Você Precisa informar o número do COO"));
    const QString m = modelo.trimmed().toUpper();
    // The comparison runs on the trimmed, upper-cased text, so "2c" is accepted and stored as
    // "2C".
    if (m != QLatin1String("2B") && m != QLatin1String("2C") && m != QLatin1String("2D"))
        return recusa(QStringLiteral("Você Precisa Escolher um modelo"));
    qint64 pk = 0;
    try {
        GravarFilho(m_db, QStringLiteral("nota4"), QStringLiteral("pk"), pk, Chave(), [&] {
            pk = Sequencia(QStringLiteral("nota4"), QStringLiteral("pk"));
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota4 (pk, numero, loja, ecf, coo, modelo) "
                                               "VALUES (:pPk, :wNumero, :wLoja, :pEcf, :pCoo, :pModelo)"),
                                Chave({{QStringLiteral(":pPk"), pk},
                                       {QStringLiteral(":pEcf"), ecf.trimmed().toInt()},
                                       {QStringLiteral(":pCoo"), coo.trimmed().toInt()},
                                       {QStringLiteral(":pModelo"), m}}),
                                m_db);
        });
    } catch (const funcoes::EDesfechoIncerto& e) {
        // Only an unknown outcome becomes an answer here; other exceptions go on to the caller.
        // The text names the coupon and tells the clerk where to look before adding it again.
        return FilhoIncerto(e, QStringLiteral("o cupom %1 do ECF %2 era incluído").arg(coo.trimmed(), ecf.trimmed()),
                            QStringLiteral("os cupons da nota (aberta de novo)"), PaginaNFe::Cupons);
    }
    return RespostaNFe::Sim(CampoNFe::NumeroEcf, PaginaNFe::Cupons);
}

void NotaNFe::ExcluirCupom(qint64 pk)
{
    // The coupon's key is tied to the loaded note, so one from another note or store is left
    // alone. The note's totals are not touched.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM nota4 WHERE pk = :pPk AND numero = :wNumero AND loja = :wLoja"),
                        Chave({{QStringLiteral(":pPk"), pk}}), m_db);
}

std::vector<CupomNFe> NotaNFe::Cupons() const
{
    std::vector<CupomNFe> out;
    if (!m_numero)
        return out;
    QSqlQuery q(m_db);
    // Null columns are read as 0 or an empty text, so a half-filled coupon row still appears in
    // the list.
    funcoes::Executa(q, QStringLiteral("SELECT pk, COALESCE(ecf, 0), COALESCE(coo, 0), COALESCE(modelo, '') FROM nota4 "
                                       "WHERE numero = :wNumero AND loja = :wLoja ORDER BY pk"),
                     Chave());
    while (q.next())
        out.push_back(CupomNFe{q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString()});
    return out;
}

RespostaNFe NotaNFe::IncluirReferenciada(const QString& chave)
{
    if (m_numero <= 0)
        return RespostaNFe::Nao(QStringLiteral("Nenhum Registro Selecionado Para Alteração !"));
    const QString c = chave.trimmed();
    // The key is tested and stored as trimmed text of 1 to 50 digits. It is never turned into a
    // number, as a key of this length would not fit an integer.
    if (!digitosFilhos(c, 50))
        return RespostaNFe::Nao(QStringLiteral("Chave de acesso inválida."), PaginaNFe::Referenciadas, CampoNFe::ChaveReferenciada);
    qint64 codigo = 0;
    try {
        GravarFilho(m_db, QStringLiteral("nota_referenciadas"), QStringLiteral("codigo"), codigo, Chave(), [&] {
            // `codigo` is assigned inside the transaction and seen by GravarFilho through its
            // reference, which lets it look for this very row if the commit's answer is lost.
            codigo = Sequencia(QStringLiteral("nota_referenciadas"), QStringLiteral("codigo"));
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota_referenciadas (codigo, numero, loja, nfe_referenciada) "
                                               "VALUES (:pCodigo, :wNumero, :wLoja, :pChave)"),
                                Chave({{QStringLiteral(":pCodigo"), codigo}, {QStringLiteral(":pChave"), c}}), m_db);
        });
    } catch (const funcoes::EDesfechoIncerto& e) {
        return FilhoIncerto(e, QStringLiteral("a chave %1 era incluída").arg(c), QStringLiteral("as chaves referenciadas da nota (aberta de novo)"),
                            PaginaNFe::Referenciadas);
    }
    return RespostaNFe::Sim(CampoNFe::ChaveReferenciada, PaginaNFe::Referenciadas);
}

void NotaNFe::ExcluirReferenciada(qint64 codigo)
{
    // The row is found by its own code and not by the key's text, so deleting one row leaves
    // another with the same text in place.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM nota_referenciadas WHERE codigo = :pCodigo AND numero = :wNumero AND loja = :wLoja"),
                        Chave({{QStringLiteral(":pCodigo"), codigo}}), m_db);
}

std::vector<ReferenciadaNFe> NotaNFe::Referenciadas() const
{
    std::vector<ReferenciadaNFe> out;
    if (!m_numero)
        return out;
    QSqlQuery q(m_db);
    funcoes::Executa(q, QStringLiteral("SELECT codigo, COALESCE(nfe_referenciada, '') FROM nota_referenciadas "
                                       "WHERE numero = :wNumero AND loja = :wLoja ORDER BY codigo"),
                     Chave());
    while (q.next())
        out.push_back(ReferenciadaNFe{q.value(0).toLongLong(), q.value(1).toString()});
    return out;
}

// Reads the whole list and counts it, so it agrees with Referenciadas, including zero when no note
// is loaded.
int NotaNFe::ContarReferenciadas() const
{
    return int(Referenciadas().size());
}

}  // namespace nfeemissao
