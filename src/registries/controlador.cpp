/*
 * Runs one registry screen from its declaration: it searches and pages rows, edits one of them in
 * a buffer and writes it back, telling refusals through the interlocutor. Abrir has to come first,
 * because the columns it loads decide what can be searched, checked and written. Pesquisar and
 * Listar fill the row list; Incluir or Alterar opens the buffer, SetValor changes it, and Salvar
 * or Abandonar returns to browsing. Saving and deleting run in a transaction together with the
 * declaration's hooks, and their result reaches the list only after it ends. The form follows
 * through the AoAtualizar and AoFocar callbacks.
 */
#include "registries/controlador.h"

#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"
#include "shell/limites_colunas.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace registries {

namespace {

// Null, invalid, empty text and empty bytes all count as no value. Zero and false are values.
bool vazio(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return true;
    if (v.typeId() == QMetaType::QString) return v.toString().isEmpty();
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray().isEmpty();
    return false;
}

// Two empty values are equal, so null matches "", and an empty one never equals a filled one.
// Otherwise one typed side decides the comparison: a date against the text "2024-01-05" is
// compared as dates. What remains is compared as text, so 10 equals "10" but not "10.0".
bool iguais(const QVariant& a, const QVariant& b)
{
    const bool va = vazio(a), vb = vazio(b);
    if (va || vb) return va == vb;
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate) return a.toDate() == b.toDate();
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool) return a.toBool() == b.toBool();
    return a.toString() == b.toString();
}

// the database's refusal in the clerk's words (with its technical detail), as the program's own
// error box tells a failure; a message of ours as it stands
void erroGeral(platform::Interlocutor& quem, const Exception& e) { quem.erro(funcoes::MensagemErroUsuario(e)); }

// One page of a listing: `quantas` rows from the `inicio`-th.
ConsultaPesquisa paginaDaListagem(const ConsultaPesquisa& listagem, int inicio, int quantas)
{
    // Works on a copy, so that the stored listing stays without limits and can be used again for
    // the next page.
    ConsultaPesquisa p = listagem;
    p.sql += QStringLiteral(" LIMIT :pLINHASPAGINA OFFSET :pINICIOPAGINA");
    p.parametros.emplace_back(QStringLiteral(":pLINHASPAGINA"), quantas);
    p.parametros.emplace_back(QStringLiteral(":pINICIOPAGINA"), inicio);
    return p;
}

}  // namespace

// Column names become lower case here. Valor, SetValor and the key lookups depend on that, since
// map keys are compared exactly.
QList<QVariantMap> LerLinhas(const ConsultaPesquisa& consulta, QSqlDatabase db)
{
    QSqlQuery q(db);
    // Makes the driver deliver exact numerics as text instead of rounding them through a double.
    // This and the forward-only mode must be set before the query runs.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.setForwardOnly(true);
    funcoes::Executa(q, consulta.sql, consulta.parametros);
    QList<QVariantMap> linhas;
    while (q.next()) {
        const QSqlRecord r = q.record();
        QVariantMap m;
        for (int i = 0; i < r.count(); ++i) m.insert(r.fieldName(i).toLower(), r.value(i));
        linhas.append(std::move(m));
    }
    return linhas;
}

ControladorRegistro::ControladorRegistro(RegistroDeclaracao declaracao, QSqlDatabase db)
    : decl_(std::move(declaracao)), db_(db)
{
    // Brought to the lower case that LerLinhas gives its keys; otherwise looking up the key in a
    // row would find nothing.
    decl_.chave = decl_.chave.toLower();
}

// Drops rows, paging and any edit in progress without asking, so PodeFechar belongs before it when
// an edit may be open. Values given through SetExtra are kept.
void ControladorRegistro::Abrir()
{
    colunas_ = LerColunas(decl_.tabela, db_);
    linhas_.clear();
    paginada_.reset();
    atual_ = -1;
    estado_ = Estado::Navegando;
    buffer_.clear();
    original_.clear();
    alterados_.clear();
    notificar();
}

QString ControladorRegistro::Titulo() const
{
    if (decl_.tituloAoAbrir) return decl_.tituloAoAbrir();
    return decl_.titulo;
}

// The pointer leads into colunas_ and is valid only until Abrir loads the columns again. Null
// means that the table has no such column.
const ColunaInfo* ControladorRegistro::Coluna(const QString& nome) const
{
    for (const auto& c : colunas_)
        if (c.nome.compare(nome, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

QList<ColunaGrade> ControladorRegistro::ColunasGrade() const
{
    if (!decl_.colunasGrade.isEmpty()) return decl_.colunasGrade;
    QList<ColunaGrade> g;
    for (const auto& c : colunas_) g.append({c.nome, LegendaColuna(c.nome)});
    return g;
}

// The position in this list is the option number that Pesquisar and Listar receive. ColunaDaOpcao
// must walk the same source and skip the same unknown columns, or a caption would search another
// column.
QStringList ControladorRegistro::OpcoesPesquisa() const
{
    QStringList r;
    if (decl_.colunasPesquisa.isEmpty()) {
        for (const auto& c : colunas_) r.append(LegendaColuna(c.nome));
    } else {
        for (const auto& c : decl_.colunasPesquisa)
            if (Coluna(c)) r.append(LegendaColuna(c));
    }
    return r;
}

// An index out of range gives an empty name, which OpcaoDaColuna uses as its end mark.
QString ControladorRegistro::ColunaDaOpcao(int opcao) const
{
    QStringList nomes;
    if (decl_.colunasPesquisa.isEmpty()) {
        for (const auto& c : colunas_) nomes.append(c.nome);
    } else {
        for (const auto& c : decl_.colunasPesquisa)
            if (const ColunaInfo* ci = Coluna(c)) nomes.append(ci->nome);
    }
    return (opcao >= 0 && opcao < nomes.size()) ? nomes.at(opcao) : QString();
}

// Tries the options in turn until the name matches; -1 when the column is not among them.
int ControladorRegistro::OpcaoDaColuna(const QString& coluna) const
{
    for (int i = 0;; ++i) {
        const QString c = ColunaDaOpcao(i);
        if (c.isEmpty()) return -1;
        if (c.compare(coluna, Qt::CaseInsensitive) == 0) return i;
    }
}

// A mask declared for the field wins; the generic one by column type is used only when the
// declaration allows it.
QString ControladorRegistro::Mascara(const QString& coluna) const
{
    if (const CampoDeclarado* f = decl_.campo(coluna); f && !f->mascara.isEmpty()) return f->mascara;
    if (!decl_.mascarasGenericas) return {};
    const ColunaInfo* c = Coluna(coluna);
    return c ? MascaraGenerica(*c) : QString();
}

// The stricter of the two limits holds: column 60 and declared 40 give 40. If only one is known it
// is taken, and 0 means no limit.
int ControladorRegistro::TamanhoMaximo(const QString& coluna) const
{
    const ColunaInfo* c = Coluna(coluna);
    int t = c ? c->tamanho : 0;
    if (const CampoDeclarado* f = decl_.campo(coluna); f && f->limite > 0) t = t > 0 ? std::min(t, f->limite) : f->limite;
    return t;
}

// True means that the search ran, even if it found no row; false means that it was refused or
// failed.
bool ControladorRegistro::Pesquisar(int opcao, const QString& chave)
{
    if (Editando()) return false;
    const ColunaInfo* coluna = Coluna(ColunaDaOpcao(opcao));
    const TipoCampo tipo = coluna ? coluna->tipo : TipoCampo::Desconhecido;
    if (!ValidaChave(tipo, chave)) {
        interlocutor().alerta(QStringLiteral("Dados Para Pesquisa não São Válidos !"), QStringLiteral("Aviso"));
        Focar(QStringLiteral("ChavePesquisa"));
        return false;
    }
    if (chave.trimmed().isEmpty()) {
        interlocutor().alerta(QStringLiteral("Preencha O Que Vai Ser Pesquisado !"), QStringLiteral("Aviso"));
        Focar(QStringLiteral("ChavePesquisa"));
        return false;
    }
    ConsultaPesquisa consulta;
    if (!coluna) {
        // With no column to search in, the query asks for a null key, which a table with a proper
        // key does not have, so the list comes out empty.
        consulta = {QStringLiteral("SELECT * FROM %1 WHERE %2 IS  Null").arg(decl_.tabela, decl_.chave), {}};
    } else {
        std::optional<ConsultaPesquisa> especial;
        if (decl_.pesquisaEspecial) especial = decl_.pesquisaEspecial(*coluna, chave);
        // The declaration's own search goes first and may decline by returning nothing; then the
        // general one is built.
        consulta = especial ? *especial : MontaPesquisa(decl_.tabela, decl_.chave, *coluna, chave);
    }
    try {
        Carregar(consulta);
    } catch (const Exception& e) {
        // The old rows are dropped, so they are not taken for the result of the search that
        // failed.
        linhas_.clear();
        atual_ = -1;
        notificar();
        erroGeral(interlocutor(), e);
        return false;
    }
    return true;
}

// Reads the first page, ordered by the option's column. Whether more pages exist is kept in
// paginada_, which CarregarMais takes up.
bool ControladorRegistro::Listar(int opcao, int linhasPorPagina)
{
    if (Editando()) return false;
    const ColunaInfo* coluna = Coluna(ColunaDaOpcao(opcao));
    // The key is left out as a sort column of its own because it is appended anyway.
    const bool ordenavel = coluna && coluna->tipo != TipoCampo::Desconhecido && coluna->nome != decl_.chave;
    // the column comes from the table's own list; the key makes the order total, so pages never overlap
    const ConsultaPesquisa listagem{QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(decl_.tabela,
                                        ordenavel ? coluna->nome + QStringLiteral(", ") + decl_.chave : decl_.chave),
                                    {}};
    linhasPorPagina_ = std::max(1, linhasPorPagina);
    try {
        // One row more than the page is asked for, to learn whether another page exists without
        // counting. With 50 per page it asks for 51: if 51 come, the last is dropped and paginada_
        // is set; with 50 or fewer the listing is complete.
        QList<QVariantMap> linhas = LerLinhas(paginaDaListagem(listagem, 0, linhasPorPagina_ + 1), db_);
        paginada_.reset();
        if (linhas.size() > linhasPorPagina_) {
            linhas.removeLast();
            paginada_ = listagem;
        }
        // Counts the rows the listing has read, not those in linhas_: Salvar appends new rows to
        // linhas_, and they must not shift the next page's offset.
        lidas_ = int(linhas.size());
        linhas_ = std::move(linhas);
    } catch (const Exception& e) {
        paginada_.reset();
        linhas_.clear();
        atual_ = -1;
        notificar();
        erroGeral(interlocutor(), e);
        return false;
    }
    atual_ = linhas_.isEmpty() ? -1 : 0;
    if (decl_.aoMudarLinha) decl_.aoMudarLinha(*this);
    notificar();
    return true;
}

// Appends the next page and leaves the current row where it is. After a failure paging ends, but
// the rows already read stay.
void ControladorRegistro::CarregarMais()
{
    if (!paginada_ || Editando()) return;
    try {
        // With 50 rows read, it skips 50 and asks again for one more than a page; the extra row is
        // dropped and comes back as the first of the next page.
        QList<QVariantMap> mais = LerLinhas(paginaDaListagem(*paginada_, lidas_, linhasPorPagina_ + 1), db_);
        if (mais.size() > linhasPorPagina_) mais.removeLast();
        else paginada_.reset();
        lidas_ += int(mais.size());
        linhas_.append(mais);
    } catch (const Exception& e) {
        paginada_.reset();
        erroGeral(interlocutor(), e);
    }
    notificar();
}

// Lets a database error pass to the caller, as Pesquisar expects. The result is read whole, so
// paging is turned off.
void ControladorRegistro::Carregar(const ConsultaPesquisa& consulta)
{
    paginada_.reset();
    linhas_ = LerLinhas(consulta, db_);
    atual_ = linhas_.isEmpty() ? -1 : 0;
    if (decl_.aoMudarLinha) decl_.aoMudarLinha(*this);
    notificar();
}

void ControladorRegistro::IrPara(int linha)
{
    if (Editando() || linhas_.isEmpty()) return;
    // Positions outside the list go to its nearest end: with 10 rows, -1 becomes 0 and 12 becomes
    // 9. If that is the current row, neither the hook nor the form is called.
    linha = std::clamp(linha, 0, int(linhas_.size()) - 1);
    if (linha == atual_) return;
    atual_ = linha;
    if (decl_.aoMudarLinha) decl_.aoMudarLinha(*this);
    notificar();
}

// On the first row the declared notice is shown. Without one the call goes on to IrPara, which
// clamps to the same row and does nothing.
void ControladorRegistro::Anterior()
{
    if (!Editando() && !linhas_.isEmpty() && atual_ <= 0 && !decl_.avisoInicio.isEmpty()) {
        interlocutor().alerta(decl_.avisoInicio);
        return;
    }
    IrPara(atual_ - 1);
}

void ControladorRegistro::Proximo()
{
    if (!Editando() && !linhas_.isEmpty() && atual_ >= int(linhas_.size()) - 1) {
        // the rows not read yet first: the last row read is not the last record
        if (TemMaisLinhas()) CarregarMais();
        // Tested again because the page just read may have added rows; if it did, the move goes on
        // to the first of them.
        if (atual_ >= int(linhas_.size()) - 1) {
            if (!decl_.avisoFim.isEmpty()) interlocutor().alerta(decl_.avisoFim);
            return;
        }
    }
    IrPara(atual_ + 1);
}

// While editing, the buffer answers; while browsing, the current row does; the extras come last in
// both. Presence of the name decides, not its content, so a null column still hides an extra of
// the same name.
QVariant ControladorRegistro::Valor(const QString& coluna) const
{
    const QString c = coluna.toLower();
    if (Editando()) return buffer_.contains(c) ? buffer_.value(c) : extras_.value(c);
    if (atual_ >= 0 && atual_ < linhas_.size() && linhas_.at(atual_).contains(c)) return linhas_.at(atual_).value(c);
    return extras_.value(c);
}

void ControladorRegistro::SetExtra(const QString& nome, const QVariant& valor)
{
    extras_.insert(nome.toLower(), valor);
    notificar();
}

// A declaration without this hook leaves every field enabled.
bool ControladorRegistro::Habilitado(const QString& coluna) const
{
    return !decl_.habilitado || decl_.habilitado(*this, coluna.toLower());
}

// Accepted only while editing. True also covers a value that was already there, in which case
// neither the hook nor the form is called.
bool ControladorRegistro::SetValor(const QString& coluna, const QVariant& valor)
{
    if (!Editando()) return false;
    const QString c = coluna.toLower();
    // A cleared field becomes null here, so an update writes NULL rather than an empty text.
    const QVariant v = vazio(valor) ? QVariant() : valor;
    if (iguais(buffer_.value(c), v) && buffer_.contains(c)) return true;
    buffer_.insert(c, v);
    // A field changed from "A" to "B" and back to "A" is no longer marked, so the UPDATE leaves it
    // out. In an inclusion there is no stored row to return to, so the mark stays.
    if (iguais(original_.value(c), v) && estado_ == Estado::Alterando) alterados_.remove(c);
    else alterados_.insert(c);
    // The hook may set other fields, which comes back into this method. The flag keeps those inner
    // calls from starting the hook again, which could go on without end.
    if (decl_.aoMudarValor && !mudandoValor_) {
        mudandoValor_ = true;
        decl_.aoMudarValor(*this, c);
        mudandoValor_ = false;
    }
    notificar();
    return true;
}

// Walks the table's columns, so a name in the buffer that is no column never reaches the UPDATE.
QStringList ControladorRegistro::ColunasAlteradas() const
{
    QStringList r;
    for (const auto& c : colunas_)
        if (alterados_.contains(c.nome)) r.append(c.nome);
    return r;
}

// The row must also have a key, since rereading, changing and deleting all find it by that.
bool ControladorRegistro::comLinha(const QString& semLinha) const
{
    if (atual_ >= 0 && !vazio(linhas_.at(atual_).value(decl_.chave))) return true;
    interlocutor().alerta(semLinha);
    return false;
}

// The buffer, the cleared marks and the new state come before the hooks, because SetValor refuses
// to work outside an edit. Values that a hook sets therefore count as changes and are saved.
void ControladorRegistro::editar(Estado estado, const QVariantMap& linha)
{
    buffer_ = linha;
    original_ = linha;
    alterados_.clear();
    estado_ = estado;
    const bool inclusao = estado == Estado::Incluindo;
    if (inclusao && decl_.aoIncluir) decl_.aoIncluir(*this);
    if (!inclusao && decl_.aoAlterar) decl_.aoAlterar(*this);
    // the form opens its fields first: a field still closed would not take the focus
    notificar();
    Focar(inclusao ? decl_.focoInclusao : decl_.focoAlteracao);
}

bool ControladorRegistro::Incluir()
{
    if (Editando()) return false;
    editar(Estado::Incluindo, {});
    return true;
}

// The declaration may refuse before the row is read again. If the row is gone from the database,
// the listed copy is edited, and gravar finds out when the update matches nothing.
bool ControladorRegistro::Alterar()
{
    if (Editando() || !comLinha(QStringLiteral("Nenhum Registro Selecionado Para Alteração !"))) return false;
    if (decl_.antesAlterar && !decl_.antesAlterar(*this)) return false;
    // the change starts from the row as stored now, not as the listing read it: what a save
    // compares with the stored row (a balance another station moves) is what the user saw
    if (const QVariantMap agora = lerLinha(linhas_.at(atual_).value(decl_.chave)); !agora.isEmpty())
        linhas_[atual_] = agora;
    editar(Estado::Alterando, linhas_.at(atual_));
    return true;
}

// Asks first, then checks for dependants and deletes in one transaction. The list is touched only
// when the transaction has ended with neither a reason to refuse nor an error.
bool ControladorRegistro::Excluir()
{
    if (!decl_.exclusao || Editando() || !comLinha(QStringLiteral("Nenhum registro selecionado para exclusão!"))) return false;
    if (!decl_.avisoExclusao.isEmpty()) interlocutor().alerta(decl_.avisoExclusao);
    // Copied before the question is asked, because the row's position may no longer be the same
    // when the answer comes.
    const QVariant chave = linhas_.at(atual_).value(decl_.chave);
    if (!interlocutor().pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return false;
    // the row asked about, found again: what ran while the question waited (a second deletion of
    // it asked over the question) may have taken it from the list, and the row after it its place
    const auto achada = std::find_if(linhas_.cbegin(), linhas_.cend(),
                                     [&](const QVariantMap& l) { return l.value(decl_.chave) == chave; });
    if (achada == linhas_.cend()) return false;
    // The current row is set to the one found, since the recusaExclusao hook receives this object
    // and may read values from it.
    atual_ = int(achada - linhas_.cbegin());
    QStringList usos;
    std::optional<Recusa> recusa;
    try {
        funcoes::EmTransacao(db_, [&] {
            // Cleared at the start, so that if the body is run again no reason remains from the
            // earlier run.
            usos.clear();
            recusa.reset();
            const funcoes::Parametros ps{{QStringLiteral(":pCHAVE"), chave}};
            if (!decl_.dependentes.isEmpty() || decl_.recusaExclusao) {
                // The record is held first, so that what is looked for cannot change before the delete.
                funcoes::ExecuteSQL(
                    QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :pCHAVE FOR UPDATE").arg(decl_.tabela, decl_.chave), ps,
                    db_);
                if (!decl_.dependentes.isEmpty()) usos = dependentesEmUso(chave);
                // Leaves the transaction without deleting. The reason goes out in usos or recusa
                // and is told after the transaction, so no lock is held while a message waits for
                // the user.
                if (!usos.isEmpty()) return;
                if (decl_.recusaExclusao) recusa = decl_.recusaExclusao(*this, db_, chave);
                if (recusa) return;
            }
            funcoes::ExecuteSQL(QStringLiteral("DELETE FROM %1 WHERE %2 = :pCHAVE").arg(decl_.tabela, decl_.chave), ps,
                                db_);
        });
    } catch (const Exception& e) {
        // A message declared for this registry takes the place of the database's explanation.
        if (decl_.mensagemFalhaExclusao.isEmpty()) erroGeral(interlocutor(), e);
        else interlocutor().erro(decl_.mensagemFalhaExclusao);
        return false;
    }
    if (recusa) {
        interlocutor().alerta(recusa->mensagem);
        return false;
    }
    if (!usos.isEmpty()) {
        interlocutor().alerta(
            QStringLiteral("Não é possível excluir este registro: ele está em %1.").arg(funcoes::ListaEmPortugues(usos)));
        return false;
    }
    linhas_.removeAt(atual_);
    if (lidas_ > 0) --lidas_;  // the listing's next page starts one row earlier
    // The position now holds the row that followed. After deleting the last of 5 rows, index 4,
    // the current one becomes 3; with no rows left it is -1.
    atual_ = linhas_.isEmpty() ? -1 : std::min(atual_, int(linhas_.size()) - 1);
    if (decl_.aoMudarLinha) decl_.aoMudarLinha(*this);
    notificar();
    return true;
}

// Needs at least one declared dependant, which Excluir checks, as the statement is put together
// from them.
QStringList ControladorRegistro::dependentesEmUso(const QVariant& chave) const
{
    // One statement for every kind of dependant: the tables and columns are the declaration's, the key bound.
    QStringList partes;
    for (int i = 0; i < decl_.dependentes.size(); ++i) {
        const Dependente& d = decl_.dependentes[i];
        // Each part gives its own index when rows are found and null otherwise, and concat_ws
        // leaves out nulls. Uses in the first and third dependants return "0,2", which is turned
        // back into descriptions below.
        partes << QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM %1 WHERE %2 = :pCHAVE) THEN '%3' END")
                      .arg(d.tabela, d.coluna)
                      .arg(i);
    }
    const QString achados =
        funcoes::ValorSQL(QStringLiteral("SELECT concat_ws(',', ") + partes.join(QStringLiteral(", ")) +
                              QLatin1Char(')'),
                          {{QStringLiteral(":pCHAVE"), chave}}, db_)
            .toString();
    QStringList usos;
    // a table looked up by two columns is named once
    for (const QString& i : achados.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!usos.contains(decl_.dependentes.at(i.toInt()).descricao)) usos << decl_.dependentes.at(i.toInt()).descricao;
    return usos;
}

// Returns the first problem only, with the column to focus: missing required fields first, in the
// declaration's order, then the form and size of the values in the buffer.
std::optional<Recusa> ControladorRegistro::conferirValores() const
{
    // Eighteen digits always fit a 64-bit integer; nineteen might not.
    static const QRegularExpression inteiro(QStringLiteral("^-?\\d{1,18}$"));
    // The decimal separator is a point: "12.5" passes and "12,5" does not.
    static const QRegularExpression decimal(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    const auto rotuloDe = [this](const ColunaInfo& c) {
        const CampoDeclarado* f = decl_.campo(c.nome);
        return f && !f->rotulo.trimmed().isEmpty() ? f->rotulo.trimmed() : LegendaColuna(c.nome);
    };
    // a field the clerk fills whose column the row cannot be without: named, instead of the
    // database refusing the row
    for (const CampoDeclarado& f : decl_.campos) {
        const ColunaInfo* c = Coluna(f.coluna);
        if (!c || !c->obrigatoria || f.somenteLeitura || f.editor == Editor::Rotulo || f.editor == Editor::Imagem) continue;
        // A key that the user does not type is provided at saving, so it is not demanded here.
        if (c->nome == decl_.chave && !decl_.chaveDigitada) continue;
        if (vazio(buffer_.value(c->nome)))
            return Recusa{QStringLiteral("Preencha o campo %1 antes de gravar!").arg(rotuloDe(*c)), c->nome};
    }
    // Goes through the whole buffer, changed or not, but skips names that are no column and empty
    // values. The check of a number's digit limit below is made only for changed columns.
    for (auto it = buffer_.cbegin(); it != buffer_.cend(); ++it) {
        const ColunaInfo* c = Coluna(it.key());
        if (!c || vazio(it.value())) continue;
        const QString rotulo = rotuloDe(*c);
        const QString t = it.value().toString().trimmed();
        // Only text needs the pattern; a value that is already of a numeric type has passed its
        // conversion.
        if (c->tipo == TipoCampo::Inteiro && it.value().typeId() == QMetaType::QString && !inteiro.match(t).hasMatch())
            return Recusa{QStringLiteral("O campo %1 aceita somente números inteiros!").arg(rotulo), c->nome};
        if (c->tipo == TipoCampo::Numero && it.value().typeId() == QMetaType::QString && !decimal.match(t).hasMatch())
            return Recusa{QStringLiteral("O campo %1 aceita somente números!").arg(rotulo), c->nome};
        if (c->tipo == TipoCampo::Texto && c->tamanho > 0 && it.value().toString().size() > c->tamanho)
            return Recusa{QStringLiteral("O campo %1 aceita no máximo %2 caracteres!").arg(rotulo).arg(c->tamanho),
                          c->nome};
        // a figure over the column's digits (a code scanned into a number): the database would refuse the row
        if ((c->tipo == TipoCampo::Inteiro || c->tipo == TipoCampo::Numero) && alterados_.contains(c->nome))
            if (const QString fora = funcoes::ConferirLimite(funcoes::LimiteDe(db_, decl_.tabela, c->nome), it.value(), rotulo);
                !fora.isEmpty())
                return Recusa{fora, c->nome};
    }
    return std::nullopt;
}

QVariant ControladorRegistro::proximoCodigo()
{
    // A key column without a sequence: the next code under the table's lock until the save's
    // transaction ends.
    return funcoes::ProximoCodigoTabela(decl_.tabela, decl_.chave, db_);
}

// Writes the buffer and returns the row's key. It must run inside Salvar's transaction: the lock
// behind proximoCodigo and the row lock of the update last only until that ends.
QVariant ControladorRegistro::gravar()
{
    const ColunaInfo* chave = Coluna(decl_.chave);
    funcoes::Parametros ps;
    QStringList cols, vals;
    // The parameter's name comes from how many are already bound (:p0, :p1 and so on), so each
    // call gives a new one and its value stands at that position in ps.
    auto bind = [&](const QString& col, const QVariant& v) {
        const QString p = QStringLiteral(":p%1").arg(ps.size());
        ps.emplace_back(p, v);
        return p;
    };
    if (estado_ == Estado::Incluindo) {
        for (const auto& c : colunas_) {
            if (c.nome == decl_.chave && !decl_.chaveDigitada) continue;
            const QVariant v = buffer_.value(c.nome);
            // Columns without a value are left out, so that the table's defaults apply to them
            // instead of an explicit NULL.
            if (vazio(v)) continue;
            cols.append(QLatin1Char('"') + c.nome + QLatin1Char('"'));
            vals.append(bind(c.nome, v));
        }
        // A serial key is left to the database and comes back through RETURNING; a typed key was
        // already added in the loop. Only the remaining kind takes its code here.
        if (!decl_.chaveDigitada && chave && !chave->serial) {
            cols.append(decl_.chave);
            vals.append(bind(decl_.chave, proximoCodigo()));
        }
        incluidos_.clear();
        // Each name in cols was added together with one bind, so equal positions belong together.
        // The pairs let incluida recognise the row later.
        for (int i = 0; i < cols.size(); ++i) incluidos_.emplace_back(cols[i], ps[i].second);
        // INSERT does not accept an empty column list, so a row with nothing filled in needs the
        // DEFAULT VALUES form.
        QString sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(decl_.tabela, decl_.chave)
                                     : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                           .arg(decl_.tabela, cols.join(QStringLiteral(", ")),
                                                vals.join(QStringLiteral(", ")), decl_.chave);
        return funcoes::ValorSQL(sql, ps, db_);
    }
    // The row is found by the key it had when editing began, so a key that was itself changed
    // still reaches its row.
    const QVariant chaveOriginal = original_.value(decl_.chave);
    QStringList sets;
    // Two changed columns give "nome" = :p0, "uf" = :p1, and the key bound afterwards becomes :p2.
    for (const QString& c : ColunasAlteradas()) sets.append(QStringLiteral("\"%1\" = %2").arg(c, bind(c, buffer_.value(c))));
    const QString pk = bind(decl_.chave, chaveOriginal);
    // With no changed column there is nothing to set, but the row is still locked and proved to
    // exist, so that naTransacao works on a row that is held.
    const QString sql = sets.isEmpty()
        ? QStringLiteral("SELECT %1 FROM %2 WHERE %1 = %3 FOR UPDATE").arg(decl_.chave, decl_.tabela, pk)
        : QStringLiteral("UPDATE %1 SET %2 WHERE %3 = %4 RETURNING %3")
              .arg(decl_.tabela, sets.join(QStringLiteral(", ")), decl_.chave, pk);
    const QVariant r = funcoes::ValorSQL(sql, ps, db_);
    // Matching no row is no error to the database. It is turned into one here, before naTransacao
    // can write anything that belongs to a missing row.
    if (!r.isValid())
        throw Exception(QStringLiteral("O registro não foi encontrado para gravar a alteração: ele pode ter sido "
                                       "excluído em outra estação."));
    return r;
}

// Goes through validation, transaction and list update. Any refusal or caught error returns false
// with the state and the buffer untouched, so the user can correct the values and save again.
bool ControladorRegistro::Salvar()
{
    if (!Editando()) return false;
    std::optional<Recusa> recusa;
    if (decl_.validar) recusa = decl_.validar(*this);
    // Runs only when the declaration's own check has no objection, so one refusal is told at a
    // time.
    if (!recusa) recusa = conferirValores();
    if (recusa) {
        if (!recusa->mensagem.isEmpty()) interlocutor().alerta(recusa->mensagem);
        if (!recusa->foco.isEmpty()) Focar(recusa->foco);
        return false;
    }
    QVariant chave;
    try {
        const auto corpo = [&] {
            chave = QVariant();
            // The buffer is still open at this point, so values the hook sets are the ones gravar
            // writes.
            if (decl_.antesDeGravar) decl_.antesDeGravar(*this, db_);
            chave = gravar();
            if (decl_.naTransacao) decl_.naTransacao(*this, db_, chave);
        };
        // a new row whose commit's answer was lost on the way is looked for as it was written:
        // saved again it would stand twice
        if (estado_ == Estado::Incluindo)
            funcoes::EmTransacaoConferida(db_, corpo, [&] { return incluida(chave); });
        else
            funcoes::EmTransacao(db_, corpo);
    } catch (const ERecusaRegistro& r) {
        // A refusal raised during the transaction is told like one from the validation, with its
        // message and focus, and editing goes on.
        if (!r.recusa.mensagem.isEmpty()) interlocutor().alerta(r.recusa.mensagem);
        if (!r.recusa.foco.isEmpty()) Focar(r.recusa.foco);
        return false;
    } catch (const Exception& e) {
        if (funcoes::DesfechoIncerto(e)) {
            // saved again over one that stands, a new record would be listed twice; what was typed stays
            interlocutor().erro(funcoes::MensagemFalhaGravacao(
                e, {},
                {QStringLiteral("o registro era gravado"), QStringLiteral("ele foi gravado"),
                 QStringLiteral("os registros de \"%1\"").arg(decl_.titulo), QStringLiteral("salvar de novo"), {}}));
        } else if (decl_.mensagemFalhaGravacao.isEmpty()) {
            erroGeral(interlocutor(), e);
        } else {
            interlocutor().erro(decl_.mensagemFalhaGravacao + QStringLiteral("\n\n") + funcoes::MensagemErroUsuario(e));
        }
        return false;
    }
    // Read back from the database to show what it filled in itself, such as a generated key or
    // defaults. If the row cannot be found, the typed values stand in for it.
    QVariantMap linha = lerLinha(chave);
    if (linha.isEmpty()) linha = buffer_;
    // A new row goes to the end of the list, whatever its sort position, and becomes the current
    // one.
    if (estado_ == Estado::Incluindo || atual_ < 0) {
        linhas_.append(linha);
        atual_ = linhas_.size() - 1;
    } else {
        linhas_[atual_] = linha;
    }
    // Browsing is restored before the hooks run, because searching, listing and moving are refused
    // while an edit is open.
    estado_ = Estado::Navegando;
    buffer_.clear();
    original_.clear();
    alterados_.clear();
    if (decl_.aposSalvar) decl_.aposSalvar(*this);
    if (decl_.aoMudarLinha) decl_.aoMudarLinha(*this);
    notificar();
    return true;
}

// Nothing has to be undone in the list: the edit lived only in the buffer, and atual_ still points
// to the row from before.
void ControladorRegistro::Abandonar()
{
    if (!Editando()) return;
    const bool incluindo = estado_ == Estado::Incluindo;
    estado_ = Estado::Navegando;
    buffer_.clear();
    original_.clear();
    alterados_.clear();
    // leaving an inclusion shows the row that was current again: what follows the row follows it back
    if (incluindo && decl_.aoMudarLinha) decl_.aoMudarLinha(*this);
    notificar();
}

bool ControladorRegistro::incluida(const QVariant& chave) const
{
    // No key means that the insert never returned one, so there is nothing to look for.
    if (vazio(chave)) return false;
    // by its key and every value written, so a row another station took the same code for since
    // is not taken for this one
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :pCHAVE").arg(decl_.tabela, decl_.chave);
    funcoes::Parametros ps{{QStringLiteral(":pCHAVE"), chave}};
    for (const auto& [coluna, valor] : incluidos_) {
        const QString p = QStringLiteral(":pV%1").arg(ps.size());
        // IS NOT DISTINCT FROM also counts two nulls as equal, where "=" would give null and lose
        // the row. The column names carry any quotes they need from gravar.
        sql += QStringLiteral(" AND %1 IS NOT DISTINCT FROM %2").arg(coluna, p);
        ps.emplace_back(p, valor);
    }
    return funcoes::ValorSQL(sql, ps, db_).isValid();
}

// An empty map means that no row has this key. Errors from the database pass to the caller.
QVariantMap ControladorRegistro::lerLinha(const QVariant& chave) const
{
    if (vazio(chave)) return {};
    const auto l = LerLinhas({QStringLiteral("SELECT * FROM %1 WHERE %2 = :pCHAVE").arg(decl_.tabela, decl_.chave),
                              {{QStringLiteral(":pCHAVE"), chave}}},
                             db_);
    return l.isEmpty() ? QVariantMap() : l.first();
}

// A row that has vanished from the database keeps its last known values in the list.
void ControladorRegistro::RecarregarAtual()
{
    if (Editando() || atual_ < 0) return;
    const QVariantMap l = lerLinha(linhas_.at(atual_).value(decl_.chave));
    if (!l.isEmpty()) linhas_[atual_] = l;
    notificar();
}

// A list from a query is read anew on each call. Its :pDEP parameter gets the shown text of the
// field it depends on, not the stored value; TextoLista comes back here for that, so fields must
// not depend on each other in a circle.
QList<Escolha> ControladorRegistro::ItensLista(const QString& coluna) const
{
    const CampoDeclarado* f = decl_.campo(coluna);
    if (!f) return {};
    if (f->editor != Editor::ListaConsulta) return f->escolhas;
    funcoes::Parametros ps;
    if (!f->depende.isEmpty()) ps.emplace_back(QStringLiteral(":pDEP"), TextoLista(f->depende).trimmed());
    QList<Escolha> r;
    for (const QVariantMap& l : LerLinhas({f->consulta, ps}, db_))
        r.append({l.value(f->consultaChave.toLower()), l.value(f->consultaExibe.toLower()).toString()});
    return r;
}

// Finds the shown text by comparing values under the rules of iguais, so a number matches its text
// form. A value that is not in the list gives an empty text.
QString ControladorRegistro::TextoLista(const QString& coluna) const
{
    const QVariant v = Valor(coluna);
    if (vazio(v)) return {};
    for (const Escolha& e : ItensLista(coluna))
        if (iguais(e.valor, v)) return e.texto;
    return {};
}

Botoes ControladorRegistro::BotoesHabilitados() const
{
    const bool n = estado_ == Estado::Navegando;
    // While browsing, the first three may be on, and the declaration can turn off the second and
    // the third. The last two are on only during an edit.
    return {n, n && decl_.exclusao, n && !decl_.alteracaoAoDigitar, !n, !n};
}

QString ControladorRegistro::DicaSalvar() const
{
    switch (estado_) {
    case Estado::Incluindo: return QStringLiteral("Salvar inclusão do novo Registro");
    case Estado::Alterando: return QStringLiteral("Salvar Alteração Do Registro Atual");
    case Estado::Navegando: break;
    }
    return QStringLiteral("Salvar Inclusão Ou Alteração Do Registro");
}

QString ControladorRegistro::DicaAbandonar() const
{
    switch (estado_) {
    case Estado::Incluindo: return QStringLiteral("Abandonar inclusão do novo Registro");
    case Estado::Alterando: return QStringLiteral("Abandonar Alteração Do Registro Atual");
    case Estado::Navegando: break;
    }
    return QStringLiteral("Abandonar Inclusão Ou Alteração Do Registro");
}

// An open edit is never dropped here: the user is told to finish it, and the caller must not close
// on false.
bool ControladorRegistro::PodeFechar()
{
    if (estado_ == Estado::Navegando) return true;
    interlocutor().alerta(QStringLiteral("Não Foi Possível Executar A Operação Pois Existe\r\nUma %1 Está Em Andamento !")
                              .arg(estado_ == Estado::Alterando ? QStringLiteral("Alteração") : QStringLiteral("inclusão")));
    return false;
}

// The column is remembered even when no callback is set, so the last requested focus is not lost.
void ControladorRegistro::Focar(const QString& coluna)
{
    foco_ = coluna;
    if (AoFocar) AoFocar(coluna);
}

void ControladorRegistro::notificar()
{
    if (AoAtualizar) AoAtualizar();
}

}  // namespace registries
