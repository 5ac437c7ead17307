/*
 * Declares the registration form of the inventory lines: its fields, the product search and three
 * handlers that work on the form's controller. A change of the product code brings the product's
 * data into the line, or clears the line when no product is found. Validation then looks at the
 * fields one by one and returns the first refusal, with the column it concerns. The last check
 * needs the database and runs before the write, where it refuses by throwing.
 */
#include "pharmacy/ui/cadastro_inventario.h"

#include "pharmacy/livro/lancamento_livro.h"
#include "registries/cadastros/cadastros.h"
#include "registries/controlador.h"
#include "shell/mensagens.h"

namespace farmacia::ui {

using namespace registries;

namespace {

// The product's identification into the line; false when the code finds no active product.
bool trazerProduto(ControladorRegistro& c, const QString& codigo)
{
    // A code that is not a number becomes 0 here and is looked up as such.
    const auto p = ProdutoParaInventario(c.Banco(), codigo.toLongLong());
    if (!p) return false;
    c.SetValor(QStringLiteral("nrm"), p->nrm);
    // Cut to the 60 characters the field declares, since a product's name may be longer.
    c.SetValor(QStringLiteral("descricao"), p->nome.toString().left(60));
    c.SetValor(QStringLiteral("apresentacao"), p->apresentacao);
    c.SetValor(QStringLiteral("classe_terapeutica"), p->classeTerapeutica);
    const QString un = p->un.toString().trimmed().toUpper();
    // The product's unit is text, the line's is a choice: "cx " is trimmed and raised to CX and
    // becomes 1 (Caixas), FR becomes 2 (Frascos). Another unit leaves the field as it is, and
    // validation refuses the line while no unit is chosen.
    if (un == QLatin1String("CX")) c.SetValor(QStringLiteral("un"), 1);
    else if (un == QLatin1String("FR")) c.SetValor(QStringLiteral("un"), 2);
    return true;
}

// Blanks alone count as empty.
bool vazio(const ControladorRegistro& c, const QString& coluna) { return c.Texto(coluna).trimmed().isEmpty(); }
// Works because the choices start at 1: a null value converts to 0, the same as no choice.
bool semEscolha(const ControladorRegistro& c, const QString& coluna) { return c.Valor(coluna).toInt() == 0; }

}  // namespace

RegistroDeclaracao CadastroInventario()
{
    RegistroDeclaracao d = Declaracao(QStringLiteral("TFrmCadastrOinventario"), QStringLiteral("Cadastro De Inventario"),
                                      QStringLiteral("inventario"), QStringLiteral("pk"));
    d.focoInclusao = d.focoAlteracao = QStringLiteral("data_inventario");
    d.mensagemFalhaGravacao = QStringLiteral("ocorreu um erro inesperado e a informação não foi salva!!");
    CampoDeclarado data = CampoNumero(QStringLiteral("data_inventario"), QStringLiteral("Data Inventario"), Editor::Data);
    CampoDeclarado codigo = CampoNumero(QStringLiteral("codigo_barra"), QStringLiteral("Código de Barras"), Editor::CodigoNome);
    codigo.pesquisa = DefinicaoPesquisa(QStringLiteral("produtos"), QStringLiteral("codigo"), QStringLiteral("nome"),
                                        QStringLiteral("codigo, nome, nrm, classe_terapeutica, apresentacao, un"),
                                        QStringLiteral("1 = 1"), QStringLiteral("Pesquisa De Produtos"));
    codigo.pesquisa.descricoes = {QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("NRM")};
    CampoDeclarado classe = CampoNumero(QStringLiteral("classe_terapeutica"), QStringLiteral("Classe Terapêutica"), Editor::Escolhas);
    // The numbers are what the line stores; 0 has to stay unused, as it stands for no choice in
    // the validation.
    classe.escolhas = {{1, QStringLiteral("Antimicrobiano")}, {2, QStringLiteral("Sujeito Controle Especial")}};
    CampoDeclarado un = CampoNumero(QStringLiteral("un"), QStringLiteral("Unidade Medida"), Editor::Escolhas);
    // The same codes are written by trazerProduto, so the two have to change together.
    un.escolhas = {{1, QStringLiteral("Caixas")}, {2, QStringLiteral("Frascos")}};
    CampoDeclarado apresentacao = CampoTexto(QStringLiteral("apresentacao"), QStringLiteral("Apresentação"), 60);
    apresentacao.editor = Editor::Memo;
    // The columns named here are the ones the handlers below read and set by text, so a renamed
    // column has to be renamed there too.
    d.campos = {data,
                codigo,
                CampoTexto(QStringLiteral("nrm"), QStringLiteral("Nº Reg. Medicamento"), 17),
                CampoTexto(QStringLiteral("descricao"), QStringLiteral("Nome Comercial"), 60),
                CampoNumero(QStringLiteral("quantidade"), QStringLiteral("Quantidade")),
                CampoTexto(QStringLiteral("lote"), QStringLiteral("Lote"), 20),
                classe,
                apresentacao,
                un,
                CampoNumero(QStringLiteral("validade"), QStringLiteral("Validade"), Editor::Data)};
    d.aoMudarValor = [](ControladorRegistro& c, const QString& coluna) {
        // Acts only on the product code and only during editing, so showing a stored line does not
        // replace its data with the product's present data.
        if (coluna != QLatin1String("codigo_barra") || !c.Editando()) return;
        const QString texto = c.Texto(coluna).trimmed();
        // An empty code is let through without a message, and validation does not ask for one: a
        // line can be typed by hand.
        if (texto.isEmpty() || trazerProduto(c, texto)) return;
        // Takes away what an earlier product may have left, so its data cannot stay under a code
        // that was not found. The inventory date and the validity are kept.
        for (const char* col : {"codigo_barra", "nrm", "descricao", "apresentacao", "quantidade", "lote", "classe_terapeutica", "un"})
            c.SetValor(QLatin1String(col), QVariant());
        funcoes::Alerta(QStringLiteral("Código não encontrado!"));
        c.Focar(coluna);
    };
    // The first refusal wins, so the order below is the order in which the user is led through the
    // form.
    d.validar = [](ControladorRegistro& c) -> std::optional<Recusa> {
        if (vazio(c, QStringLiteral("data_inventario")))
            return Recusa{QStringLiteral("Preencha a data inventario!!"), QStringLiteral("data_inventario")};
        if (vazio(c, QStringLiteral("descricao")))
            return Recusa{QStringLiteral("Preencha o  nome Comercial do medicamento!!"), QStringLiteral("descricao")};
        if (vazio(c, QStringLiteral("lote"))) return Recusa{QStringLiteral("Preencha o  nº do Lote!!"), QStringLiteral("lote")};
        if (vazio(c, QStringLiteral("quantidade")))
            return Recusa{QStringLiteral("Preencha a quantidade !!"), QStringLiteral("quantidade")};
        // RecusaQuantidade answers with the message to show, and an empty text means accepted. The
        // blank case is handled before it, with its own message.
        if (const QString q = RecusaQuantidade(c.Texto(QStringLiteral("quantidade"))); !q.isEmpty())
            return Recusa{q, QStringLiteral("quantidade")};
        if (semEscolha(c, QStringLiteral("un"))) return Recusa{QStringLiteral("Preencha a Unidade medida!!"), QStringLiteral("un")};
        if (semEscolha(c, QStringLiteral("classe_terapeutica")))
            return Recusa{QStringLiteral("Preencha a Classe Terapêutica!!"), QStringLiteral("classe_terapeutica")};
        if (vazio(c, QStringLiteral("validade"))) return Recusa{QStringLiteral("Preencha a Validade!!"), QStringLiteral("validade")};
        // The lot's content is judged last, after the required fields, on the trimmed text that
        // the check before the save also uses.
        const QString lote = RecusaLote(c.Texto(QStringLiteral("lote")).trimmed());
        if (!lote.isEmpty()) return Recusa{lote, QStringLiteral("lote")};
        return std::nullopt;
    };
    // The pair is checked in the save's transaction before the line is written (the unique key
    // holds it too, with a bare message).
    d.antesDeGravar = [](ControladorRegistro& c, QSqlDatabase db) {
        const QString recusa = RecusaLinhaInventario(db, c.Texto(QStringLiteral("nrm")).trimmed(),
                                                     c.Texto(QStringLiteral("lote")).trimmed(), c.Valor(QStringLiteral("pk")).toInt());
        // This handler returns nothing, so a refusal has to leave as an exception; it carries the
        // message and the lot column, as the refusals of the validation do.
        if (!recusa.isEmpty()) throw ERecusaRegistro(Recusa{recusa, QStringLiteral("lote")});
    };
    return d;
}

}  // namespace farmacia::ui
