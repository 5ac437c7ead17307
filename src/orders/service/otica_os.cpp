/*
 * Declares the optical service order as a record over the table `os` and supplies the handlers
 * that keep it consistent while it is edited. The state lives in the ControladorRegistro: a
 * changed column reaches `aoMudarValor`, which looks up the customer, product or other linked
 * code, writes the dependent fields and then has TotalizarOtica work out the amounts. `validar`
 * repeats the checks on rights and totals before the record is accepted, so it does not depend on
 * the field handlers having run. The product lines are numbered columns of the same row, and their
 * names must come from ColunaOtica.
 */
#include "orders/service/otica_os.h"

#include "sales/drafts/situacao_cliente.h"
#include "platform/decimal.h"
#include "registries/cadastros/cadastros.h"
#include "registries/controlador.h"
#include "sales/posting/sql_venda.h"

#include <memory>

namespace orders::servico {

namespace {

namespace sqlv = UFuncoesVendas::sql;
using registries::CampoDeclarado;
using registries::ControladorRegistro;
using registries::Editor;
using registries::Recusa;

const QString kCliente = QStringLiteral("codigo_cliente");
// In the order this holds the one dependent chosen; in `clientes` the same name is the first of
// four columns.
const QString kDependente = QStringLiteral("nome_dependente1");
const QString kDesconto = QStringLiteral("desconto");

// A row or column that is not there reads as empty text, so callers may take row 0 of an empty
// result without checking.
QString txt(const pgdireto::Resultado& r, size_t linha, size_t coluna)
{
    return linha < r.linhas.size() && coluna < r.linhas[linha].size() ? sqlv::Txt(r.linhas[linha][coluna]) : QString();
}

// Cleared fields hold a null value, which counts as 0 here; the sums and comparisons rely on it.
Decimal decimalDe(const QVariant& v)
{
    const QString t = v.toString().trimmed();
    return t.isEmpty() ? Decimal() : Decimal::fromString(t);
}

// The line (1 to 6) a column of the lines belongs to, and its base name; 0 for other columns.
int linhaDaColuna(const QString& coluna, QString* base)
{
    for (const char* b : {"codigo_produtos", "produtos", "qtd", "custo", "valor"})
        for (int i = 1; i <= kLinhasOtica; ++i)
            if (coluna == ColunaOtica(b, i)) {
                *base = QString::fromLatin1(b);
                return i;
            }
    // `base` is left untouched in this case, so callers test the line number before looking at it.
    return 0;
}

// The price of a product, empty when there is none of that code.
std::optional<std::pair<QString, Decimal>> produtoOtica(QSqlDatabase db, qint64 codigo)
{
    // The price travels as text, so it becomes a Decimal without passing through a binary
    // floating-point number. A product with no price gives 0, which differs from the empty result
    // for a product that does not exist.
    const auto r = sqlv::Q(db, QStringLiteral("SELECT nome, COALESCE(preco_vista, 0)::text FROM produtos WHERE codigo = $1::integer"),
                           {sqlv::N(int(codigo))});
    if (r.vazio()) return std::nullopt;
    return std::make_pair(txt(r, 0, size_t(0)), Decimal::fromString(txt(r, 0, size_t(1))));
}

// Without the callback, typing prices and discounts is allowed. It is asked again at each check,
// so a right that changes while the form is open takes effect.
bool pode(const ConfigOtica& cfg) { return !cfg.podeDigitarValores || cfg.podeDigitarValores(); }

// Runs when the customer code changes. An accepted customer has the contact data copied into the
// order's own columns; one not found or not accepted loses the code and gets the focus back.
void conferirCliente(ControladorRegistro& c, const ConfigOtica& cfg, platform::Interlocutor& quem)
{
    const std::optional<qint64> codigo = registries::CodigoDigitado(c.Texto(kCliente).trimmed());
    // An emptied code is no error and ends here without a message; the other fields stay as they
    // are.
    if (c.Texto(kCliente).trimmed().isEmpty()) return;
    // An irregular customer leads to a question, and late payments are not looked at for this kind
    // of order.
    PoliticaCliente p;
    p.perguntarIrregular = true;
    p.verificarAtraso = false;
    // A text that is no code skips the read and takes a default SituacaoCliente. Its `encontrado`
    // must be false, because past the next check `codigo` is dereferenced.
    const SituacaoCliente s = codigo ? LerSituacaoCliente(c.Banco(), int(*codigo), p, cfg.hoje ? cfg.hoje() : QDate::currentDate())
                                     : SituacaoCliente{};
    if (!s.encontrado) {
        quem.alerta(QStringLiteral("Código não encontrado!"));
        c.SetValor(kCliente, QVariant());
        c.Focar(kCliente);
        return;
    }
    if (!AceitaCliente(s, p, quem)) {
        c.SetValor(kCliente, QVariant());
        c.SetValor(QStringLiteral("nome_cliente"), QVariant());
        c.Focar(kCliente);
        return;
    }
    const auto r = sqlv::Q(c.Banco(), QStringLiteral("SELECT nome, endereco, nome_cidade, telefone, nome_estado, celular FROM clientes WHERE "
                                                     "codigo = $1::integer"),
                           {sqlv::N(int(*codigo))});
    // The texts are cut before they are written; the 100 for the name is the limit declared for
    // `nome_cliente` in CadastroOs, and the two should change together.
    c.SetValor(QStringLiteral("nome_cliente"), txt(r, 0, size_t(0)).left(100));
    c.SetValor(QStringLiteral("endereco"), txt(r, 0, size_t(1)).left(45));
    c.SetValor(QStringLiteral("cidade"), txt(r, 0, size_t(2)).left(45));
    c.SetValor(QStringLiteral("telefone"), txt(r, 0, size_t(3)).left(15));
    c.SetValor(QStringLiteral("estado"), txt(r, 0, size_t(4)).left(2));
    c.SetValor(QStringLiteral("celular_1"), txt(r, 0, size_t(5)).left(15));
    // The dependent belonged to the customer chosen before, so the choice starts again from none.
    c.SetValor(kDependente, QVariant());
}

// A product code typed on line i: its name and price, quantity 1 when none.
void conferirProduto(ControladorRegistro& c, int i, platform::Interlocutor& quem)
{
    const QString col = ColunaOtica("codigo_produtos", i);
    // With code and price both empty, TotalizarOtica blanks the line's value, and a quantity left
    // behind multiplies an empty price, which counts as 0.
    if (c.Texto(col).trimmed().isEmpty()) {
        c.SetValor(ColunaOtica("produtos", i), QVariant());
        c.SetValor(ColunaOtica("custo", i), QVariant());
        return;
    }
    const std::optional<qint64> codigo = registries::CodigoDigitado(c.Texto(col).trimmed());
    const auto p = codigo ? produtoOtica(c.Banco(), *codigo) : std::nullopt;
    if (!p) {
        quem.alerta(QStringLiteral("Produto de código %1 não encontrado (linha %2).").arg(c.Texto(col).trimmed()).arg(i));
        c.SetValor(col, QVariant());
        c.Focar(col);
        return;
    }
    c.SetValor(ColunaOtica("produtos", i), p->first.left(45));
    // A newly typed code replaces the unit price even if another had been typed, since that price
    // belonged to the previous product.
    c.SetValor(ColunaOtica("custo", i), p->second.toString(2));
    // A quantity already there is kept, so exchanging the product on a line of 2 leaves 2.
    if (c.Texto(ColunaOtica("qtd", i)).trimmed().isEmpty()) c.SetValor(ColunaOtica("qtd", i), 1);
}

// The unit price of line i as the product has it (0 without a product).
Decimal precoDaLinha(const ControladorRegistro& c, int i)
{
    // Reads the product table at each call, so the answer is the present price and not the one
    // from when the code was typed.
    const std::optional<qint64> codigo = registries::CodigoDigitado(c.Texto(ColunaOtica("codigo_produtos", i)).trimmed());
    if (!codigo) return Decimal();
    const auto p = produtoOtica(c.Banco(), *codigo);
    return p ? p->second : Decimal();
}

// Compared as numbers, not as text, with an empty field equal to 0.
bool mesmoValor(const QVariant& a, const Decimal& b) { return decimalDe(a) == b; }

}  // namespace

QString ColunaOtica(const char* base, int linha)
{
    const QString b = QString::fromLatin1(base);
    const bool numerada = b == QLatin1String("qtd") || b == QLatin1String("valor");
    return numerada || linha > 1 ? b + QString::number(linha) : b;
}

// Works out all the lines afresh from quantity and unit price, so it can run after any change and
// as often as needed. Lines of 3 x 12.50 and 1 x 20.00 with a discount of 7.50 give a subtotal of
// 57.50 and a note of 50.00.
void TotalizarOtica(ControladorRegistro& c)
{
    Decimal soma;
    for (int i = 1; i <= kLinhasOtica; ++i) {
        // Rounded per line before summing, so the subtotal equals the sum of the line values
        // shown. Rounding once at the end could differ from them by cents.
        const Decimal valor = (decimalDe(c.Valor(ColunaOtica("qtd", i))) * decimalDe(c.Valor(ColunaOtica("custo", i))))
                                  .round(2, Decimal::Rounding::ABNT);
        // An unused line shows nothing instead of 0.00. A price without a product code still
        // counts as a used line and enters the sum.
        const bool vazia = c.Texto(ColunaOtica("codigo_produtos", i)).trimmed().isEmpty() &&
                           c.Texto(ColunaOtica("custo", i)).trimmed().isEmpty();
        c.SetValor(ColunaOtica("valor", i), vazia ? QVariant() : QVariant(valor.toString(2)));
        soma = soma + valor;
    }
    c.SetValor(QStringLiteral("sub_total"), soma.toString(2));
    // May come out negative while the discount is being typed; `validar` refuses it when the order
    // is saved.
    c.SetValor(QStringLiteral("valor_nota"), (soma - decimalDe(c.Valor(kDesconto))).toString(2));
}

// Steps the order's dependent to the next name of the customer and returns it. Outside editing it
// changes nothing and returns the present one.
QString ProximoDependente(ControladorRegistro& c, platform::Interlocutor& quem)
{
    if (!c.Editando()) return c.Texto(kDependente);
    const std::optional<qint64> codigo = registries::CodigoDigitado(c.Texto(kCliente).trimmed());
    if (!codigo) {
        quem.alerta(QStringLiteral("Informe o cliente antes de escolher o dependente."));
        c.Focar(kCliente);
        return QString();
    }
    const auto r = sqlv::Q(c.Banco(), QStringLiteral("SELECT nome_dependente1, nome_dependente2, nome_dependente3, nome_dependente4 "
                                                     "FROM clientes WHERE codigo = $1::integer"),
                           {sqlv::N(int(*codigo))});
    // The empty first entry makes "no dependent" one stop of the cycle, and keeps the list from
    // being empty, so the remainder below never divides by zero.
    QStringList nomes{QString()};
    for (int i = 0; i < 4 && !r.vazio(); ++i)
        if (const QString n = txt(r, 0, size_t(i)).trimmed(); !n.isEmpty()) nomes.append(n.left(45));
    // A name no longer among the customer's gives -1, and the step then lands on entry 0, no
    // dependent. With two names the list has three entries: from the last one, index 2, (2 + 1) %
    // 3 goes back to 0.
    const int atual = nomes.indexOf(c.Texto(kDependente).trimmed());
    const QString proximo = nomes.value((atual + 1) % nomes.size());
    c.SetValor(kDependente, proximo.isEmpty() ? QVariant() : QVariant(proximo));
    return proximo;
}

registries::RegistroDeclaracao CadastroOs(ConfigOtica config, platform::Interlocutor& quem)
{
    // The handlers stored in the declaration run long after this function has returned, so they
    // share ownership of the configuration. `quem` is kept as a bare pointer and has to outlive
    // the declaration.
    auto cfg = std::make_shared<ConfigOtica>(std::move(config));
    platform::Interlocutor* q = &quem;
    registries::RegistroDeclaracao d =
        registries::Declaracao(QStringLiteral("TFrmCadastroOs"), QStringLiteral("Ordem de Serviço - Ótica"), QStringLiteral("os"));
    d.mascarasGenericas = false;
    d.focoInclusao = kCliente;
    d.focoAlteracao = kCliente;
    d.colunasPesquisa = {QStringLiteral("codigo"), QStringLiteral("nome_cliente"), QStringLiteral("emissao")};
    CampoDeclarado cliente = registries::CampoNumero(kCliente, QStringLiteral("Cliente"), Editor::CodigoNome);
    cliente.pesquisa = {QStringLiteral("clientes"), QStringLiteral("codigo"), QStringLiteral("nome"),
                        QStringLiteral("codigo, nome, telefone, nome_cidade"), QStringLiteral("1 = 1"), QStringLiteral("Pesquisa De Clientes")};
    cliente.colunaNome = QStringLiteral("nome_cliente");
    CampoDeclarado vendedor = registries::CampoNumero(QStringLiteral("codigo_vendedor"), QStringLiteral("Vendedor"), Editor::CodigoNome);
    vendedor.pesquisa = {QStringLiteral("vendedores"), QStringLiteral("codigo"), QStringLiteral("nome"), QStringLiteral("codigo, nome"),
                         QStringLiteral("1 = 1"), QStringLiteral("Pesquisa De Vendedores")};
    vendedor.colunaNome = QStringLiteral("nome_vendedor");
    CampoDeclarado emissao = registries::CampoNumero(QStringLiteral("emissao"), QStringLiteral("Emissão"), Editor::Data);
    CampoDeclarado prometido = registries::CampoNumero(QStringLiteral("prometido"), QStringLiteral("Prometido"), Editor::Data);
    CampoDeclarado dependente = registries::CampoTexto(kDependente, QStringLiteral("Dependente"), 45);
    // Not typed by the clerk: the value comes from ProximoDependente and is cleared when the
    // customer changes.
    dependente.somenteLeitura = true;
    CampoDeclarado receita = registries::CampoNumero(QStringLiteral("data_receita"), QStringLiteral("Data da Receita"), Editor::Data);
    CampoDeclarado medico = registries::CampoNumero(QStringLiteral("codigo_medico"), QStringLiteral("Médico"), Editor::CodigoNome);
    medico.pesquisa = {QStringLiteral("medicos"), QStringLiteral("codigo"), QStringLiteral("nome"), QStringLiteral("codigo, nome"),
                       QStringLiteral("1 = 1"), QStringLiteral("Pesquisa De Médicos")};
    medico.colunaNome = QStringLiteral("nome_medico");
    d.campos = {registries::CampoCodigo(QStringLiteral("Nº OS")), emissao, prometido, cliente,
                registries::CampoTexto(QStringLiteral("nome_cliente"), QStringLiteral("Nome"), 100), dependente, vendedor,
                registries::CampoTexto(QStringLiteral("nome_vendedor"), QStringLiteral("Nome Vendedor"), 45), receita, medico,
                registries::CampoTexto(QStringLiteral("nome_medico"), QStringLiteral("Nome Médico"), 45)};
    // The prescription, far and near, each eye: the spherical power, axis and DP as typed (text
    // columns), the cylindrical power and DNP as signed decimals.
    for (const auto& [lado, pagina] : {std::pair{"longe", "Longe"}, std::pair{"perto", "Perto"}}) {
        for (const auto& [olho, nomeOlho] : {std::pair{"od", "Direito"}, std::pair{"oe", "Esquerdo"}}) {
            // The parts do not join in one pattern: far and right eye give "longe_od",
            // "longe_cilindrico_od", "eixo_longe_od" and "longe_dnp_od", with the axis alone
            // putting its own word first. They are column names, so they must match the table
            // exactly.
            const QString l = QString::fromLatin1(lado), o = QString::fromLatin1(olho), n = QString::fromLatin1(nomeOlho);
            CampoDeclarado esf = registries::CampoTexto(l + u'_' + o, n + QStringLiteral(" - Esférico"), 18);
            CampoDeclarado cil = registries::CampoNumero(l + QStringLiteral("_cilindrico_") + o, n + QStringLiteral(" - Cilíndrico"));
            CampoDeclarado eixo = registries::CampoTexto(QStringLiteral("eixo_") + l + u'_' + o, n + QStringLiteral(" - Eixo"), 18);
            CampoDeclarado dnp = registries::CampoNumero(l + QStringLiteral("_dnp_") + o, n + QStringLiteral(" - DNP"));
            // Set before the fields go into `d.campos`, because the list takes copies; a later
            // change to these locals would be lost.
            for (CampoDeclarado* c : {&esf, &cil, &eixo, &dnp}) c->pagina = QString::fromLatin1(pagina);
            d.campos << esf << cil << eixo << dnp;
        }
        // One DP for far and one for near, outside the loop over the eyes, and with different
        // lengths: 18 for far, 8 for near.
        CampoDeclarado dp = registries::CampoTexto(QString::fromLatin1(lado) + QStringLiteral("_dp"), QStringLiteral("DP"),
                                                   QLatin1String(lado) == QLatin1String("longe") ? 18 : 8);
        dp.pagina = QString::fromLatin1(pagina);
        d.campos << dp;
    }
    const QString adicionais = QStringLiteral("Informações adicionais");
    CampoDeclarado tipoLente = registries::CampoNumero(QStringLiteral("id_tipo_lente"), QStringLiteral("Tipo Lente"), Editor::Escolhas);
    // The first choice is a null value with an empty label, so the lens type can be left or set
    // back to none.
    tipoLente.escolhas = {{QVariant(), QString()}, {1, QStringLiteral("SIMPLES")}, {2, QStringLiteral("BIFOCAL")},
                          {3, QStringLiteral("MULTIFOCAL")}};
    CampoDeclarado laboratorio =
        registries::CampoNumero(QStringLiteral("codigo_laboratorio"), QStringLiteral("Laboratório"), Editor::CodigoNome);
    laboratorio.pesquisa = {QStringLiteral("laboratorio"), QStringLiteral("codigo"), QStringLiteral("nome"),
                            QStringLiteral("codigo, nome"), QStringLiteral("1 = 1"), QStringLiteral("Pesquisa De Laboratório")};
    laboratorio.colunaNome = QStringLiteral("nome_laboratorio");
    QList<CampoDeclarado> extras{registries::CampoNumero(QStringLiteral("altura_od"), QStringLiteral("Altura - Direito")),
                                 registries::CampoNumero(QStringLiteral("altura_oe"), QStringLiteral("Altura - Esquerdo")),
                                 registries::CampoNumero(QStringLiteral("adicao"), QStringLiteral("Adição")),
                                 tipoLente,
                                 laboratorio,
                                 registries::CampoTexto(QStringLiteral("nome_laboratorio"), QStringLiteral("Nome Laboratório"), 100)};
    for (CampoDeclarado& c : extras) c.pagina = adicionais;
    d.campos << extras;
    const std::pair<const char*, const char*> montagem[] = {
        {"ponte", "Ponte"},           {"ponte_aro", "Ponte Aro"},         {"aro_vertical", "Aro Vertical"},
        {"aro_horizontal", "Aro Horizontal"}, {"diagonal_maior", "Diagonal Maior"}, {"diagonal_inversa", "Diagonal Inversa"},
        {"descentralizacao", "Descentralização"}};
    for (const auto& [coluna, rotulo] : montagem) {
        // The labels carry accents, as in "Descentralização", and need the UTF-8 conversion; the
        // column names are plain ASCII, where Latin-1 gives the same text.
        CampoDeclarado c = registries::CampoNumero(QString::fromLatin1(coluna), QString::fromUtf8(rotulo));
        c.pagina = QStringLiteral("Informações montagem");
        d.campos << c;
    }
    const QString produtos = QStringLiteral("Produtos");
    for (int i = 1; i <= kLinhasOtica; ++i) {
        CampoDeclarado codigo = registries::CampoNumero(ColunaOtica("codigo_produtos", i), QStringLiteral("Código %1").arg(i), Editor::Inteiro);
        CampoDeclarado nome = registries::CampoTexto(ColunaOtica("produtos", i), QStringLiteral("Produto %1").arg(i), 45);
        CampoDeclarado qtd = registries::CampoNumero(ColunaOtica("qtd", i), QStringLiteral("Qtd %1").arg(i), Editor::Inteiro);
        CampoDeclarado custo = registries::CampoNumero(ColunaOtica("custo", i), QStringLiteral("Unitário %1").arg(i), Editor::Valor);
        CampoDeclarado valor = registries::CampoNumero(ColunaOtica("valor", i), QStringLiteral("Valor %1").arg(i), Editor::Valor);
        // A product of quantity and price that TotalizarOtica overwrites, so typing in it would
        // not last.
        valor.somenteLeitura = true;
        // two lines to a column: the six lines and the totals in sight on the counter's screen
        codigo.novaColuna = i > 1 && i % 2 == 1;
        for (CampoDeclarado* c : {&codigo, &nome, &qtd, &custo, &valor}) c->pagina = produtos;
        d.campos << codigo << nome << qtd << custo << valor;
    }
    CampoDeclarado subtotal = registries::CampoNumero(QStringLiteral("sub_total"), QStringLiteral("Sub Total"), Editor::Valor);
    subtotal.somenteLeitura = true;
    CampoDeclarado desconto = registries::CampoNumero(kDesconto, QStringLiteral("Desconto"), Editor::Valor);
    CampoDeclarado nota = registries::CampoNumero(QStringLiteral("valor_nota"), QStringLiteral("Valor"), Editor::Valor);
    nota.somenteLeitura = true;
    CampoDeclarado obs = registries::CampoTexto(QStringLiteral("obs"), QStringLiteral("Observação"), 200);
    obs.editor = Editor::Memo;
    for (CampoDeclarado* c : {&subtotal, &desconto, &nota}) c->pagina = produtos;
    d.campos << subtotal << desconto << nota << obs;

    // `cfg->hoje` can supply the date in place of the machine's clock. `baixar_vendas` has no
    // field among those declared above, so its starting value has to be set here.
    d.aoIncluir = [cfg](ControladorRegistro& c) {
        const QDate hoje = cfg->hoje ? cfg->hoje() : QDate::currentDate();
        c.SetValor(QStringLiteral("emissao"), hoje);
        c.SetValor(QStringLiteral("prometido"), hoje);
        c.SetValor(QStringLiteral("baixar_vendas"), QStringLiteral("N"));
    };
    // Without a print callback no question is asked, and the same holds for a record that has no
    // positive code.
    d.aposSalvar = [cfg, q](ControladorRegistro& c) {
        if (!cfg->imprimir) return;
        const int codigo = c.Valor(QStringLiteral("codigo")).toInt();
        if (codigo > 0 && q->pergunta(QStringLiteral("Deseja imprimir A Ordem de Serviço?"))) cfg->imprimir(codigo);
    };
    // Closes the discount and the unit prices to a user without the right. It governs the field
    // alone; a value arriving another way is caught in `aoMudarValor` and again in `validar`.
    d.habilitado = [cfg](const ControladorRegistro&, const QString& coluna) {
        QString base;
        if (coluna == kDesconto || (linhaDaColuna(coluna, &base) && base == QLatin1String("custo"))) return pode(*cfg);
        return true;
    };
    // Customer and linked codes return early, as they do not touch the amounts. What is left falls
    // through to the totals at the end, including a price or discount just put back.
    d.aoMudarValor = [cfg, q](ControladorRegistro& c, const QString& coluna) {
        QString base;
        const int linha = linhaDaColuna(coluna, &base);
        if (coluna == kCliente) {
            conferirCliente(c, *cfg, *q);
            return;
        }
        // a typed seller, doctor or laboratory brings its name, as the look-up does
        struct Ligado {
            const char *codigo, *nome, *tabela;
        };
        static const Ligado ligados[] = {{"codigo_vendedor", "nome_vendedor", "vendedores"},
                                         {"codigo_medico", "nome_medico", "medicos"},
                                         {"codigo_laboratorio", "nome_laboratorio", "laboratorio"}};
        for (const Ligado& l : ligados)
            if (coluna == QLatin1String(l.codigo)) {
                // The table name comes from the fixed list above and the code stays a parameter,
                // so no typed text enters the SQL.
                registries::VerificaCodigo(c, registries::Verificacao(coluna, QLatin1String(l.nome),
                                                                      QStringLiteral("select  nome from %1 where codigo = :nCod")
                                                                          .arg(QLatin1String(l.tabela))));
                return;
            }
        if (linha && base == QLatin1String("codigo_produtos")) {
            conferirProduto(c, linha, *q);
        } else if (!pode(*cfg) && ((linha && base == QLatin1String("custo")) || coluna == kDesconto)) {
            // the value goes back to what the product says
            q->alerta(kSemDireitoValores);
            // The discount has no product to refer to, so it goes back to the value the record had
            // before editing; a unit price goes back to the product's present price.
            if (coluna == kDesconto)
                c.SetValor(kDesconto, c.ValorOriginal(kDesconto));
            else
                c.SetValor(coluna, precoDaLinha(c, linha).toString(2));
        }
        // Must come after the branches above, since they may have written a new price or quantity
        // that the totals have to include.
        if (linha || coluna == kDesconto) TotalizarOtica(c);
    };
    // The first refusal found is returned with the column it concerns. The customer comes first,
    // then the lines from 1 on, the discount, the presence of a product and last the final amount.
    d.validar = [cfg](ControladorRegistro& c) -> std::optional<Recusa> {
        if (c.Texto(kCliente).trimmed().isEmpty())
            return Recusa{QStringLiteral("Informe o cliente da ordem de serviço."), kCliente};
        bool alguma = false;
        for (int i = 1; i <= kLinhasOtica; ++i) {
            const QString codigo = ColunaOtica("codigo_produtos", i);
            // A line without a product code is passed over and does not count as a product,
            // whatever its other fields hold.
            if (c.Texto(codigo).trimmed().isEmpty()) continue;
            alguma = true;
            if (decimalDe(c.Valor(ColunaOtica("qtd", i))) <= Decimal())
                return Recusa{QStringLiteral("Informe a quantidade da linha %1.").arg(i), ColunaOtica("qtd", i)};
            // An untouched price passes even if the product has changed since: 45.00 saved earlier
            // stays valid with the product now at 50.00. If changed without the right, 48.00 is
            // refused and 50.00 passes, which also lets through the price filled in by
            // conferirProduto.
            if (!pode(*cfg) && c.Alterado(ColunaOtica("custo", i)) && !mesmoValor(c.Valor(ColunaOtica("custo", i)), precoDaLinha(c, i)))
                return Recusa{kSemDireitoValores, ColunaOtica("custo", i)};
        }
        // Here the reference is the original discount, with an empty one counting as 0. Typing a
        // value and then restoring the old one is therefore no offence.
        if (!pode(*cfg) && c.Alterado(kDesconto) && !mesmoValor(c.Valor(kDesconto), decimalDe(c.ValorOriginal(kDesconto))))
            return Recusa{kSemDireitoValores, kDesconto};
        if (!alguma) return Recusa{QStringLiteral("Informe ao menos um produto na ordem de serviço."), ColunaOtica("codigo_produtos", 1)};
        // Worked out again before the test below, so the refusal rests on the present lines and
        // discount and not on a note value left from earlier.
        TotalizarOtica(c);
        // A discount equal to the sum is accepted and gives 0.00; with products of 57.50, a
        // discount of 60.00 gives -2.50 and is refused.
        if (decimalDe(c.Valor(QStringLiteral("valor_nota"))) < Decimal())
            return Recusa{QStringLiteral("O desconto é maior que a soma dos produtos."), kDesconto};
        return std::nullopt;
    };
    return d;
}

}  // namespace orders::servico
