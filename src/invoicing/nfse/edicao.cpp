/*
 * Holds one service invoice in memory while it is edited and writes it back, together with lookups
 * of states, cities and customers for the entry. Nova or Abrir comes first and loads the header
 * into nota_ and the lines into linhas_; Alterar then opens an existing invoice for editing.
 * Header changes stay in memory until Gravar, whereas line changes go to the database at once.
 * Totalizar sums the lines and Calcular derives the taxes from the header. Salvar computes,
 * stores, checks and then hands the invoice to a text file or to the NFS-e generator. Updates and
 * deletes repeat in SQL the condition that the invoice was not sent meanwhile.
 */
#include "invoicing/nfse/edicao.h"

#include "platform/decimal.h"
#include "platform/exception.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

namespace nfse {

namespace {

// The header columns the entry edits and writes back (computed ones included).
const QStringList& colunasNota()
{
    // Definir accepts exactly these names and Gravar writes them all, so a new editable column
    // belongs here. The series is absent: it is set when the invoice is created and not
    // afterwards. Pieces of the literal need their trailing space, or two names would run
    // together.
    static const QStringList c = QStringLiteral(
                                     "emissao tipo natureza_operacao regime_especial_tributacao status_rps "
                                     "codigo_estado_servico codigo_cidade_servico codigo_cliente nome_cliente "
                                     "codigo_servico_municipio pis cofins ir valor_total_servicos valor_deducoes "
                                     "valor_outras_retencoes valor_desconto_condicionado valor_desconto_incondicionado "
                                     "valor_base_calculo aliquota_iss valor_iss iss_retido valor_iss_retido valor_total_nfse "
                                     "valor_inss valor_cofins valor_csll valor_ir valor_pis reter_impostos_federais "
                                     "discriminacao_deducao obs1 obs2 obs3 obs4 obs5 obs6 obs7 obs8 nome_arquivo status")
                                     .split(QLatin1Char(' '));
    return c;
}

// Changing one of these computes the taxes again.
bool recalcula(const QString& c)
{
    // Other inputs of the computation, such as valor_deducoes, do not trigger it from Definir;
    // they count at the next Totalizar or Salvar.
    return c == QLatin1String("pis") || c == QLatin1String("cofins") || c == QLatin1String("ir") ||
           c == QLatin1String("iss_retido") || c == QLatin1String("reter_impostos_federais") ||
           c == QLatin1String("aliquota_iss");
}

// price x quantity at two decimals, halves to even
Currency totalLinha(Currency valor, Currency qtd)
{
    // Rounded once, from the full product: 0.25 x 0.50 = 0.125 gives 0.12, and 0.75 x 0.50 = 0.375
    // gives 0.38.
    return (Decimal::fromCurrency(valor) * Decimal::fromCurrency(qtd)).round(2, Decimal::Rounding::ABNT).toCurrency(Decimal::Rounding::ABNT);
}

// Null counts as zero; other values are parsed from their trimmed text, whether they came from a
// query or from the entry.
Currency dinheiro(const QVariant& v) { return v.isNull() ? Currency() : Currency::fromString(v.toString().trimmed()); }

// RETURNING hands back the new line's key, which later updates and deletes of that line use.
const QString kIncluir = QStringLiteral(
    "INSERT INTO notaservico2 (numero_servico, codigo_servico, nome_servico, valor, qtd, valor_total) "
    "VALUES (:pNum, :pCod, :pNome, :pValor, :pQtd, :pTotal) RETURNING pk");

// A row the NFS-e service has seen is its document's: the authorised NFS-e (a key or a
// municipality's protocol) or a request whose answer never came (its journal row still open).
const QString kNotaLivre = QStringLiteral(
    "coalesce(chave_nfse, '') = '' AND coalesce(protocolo_nfse, '') = '' AND NOT EXISTS (SELECT 1 FROM nfse_operacoes o "
    "WHERE o.numero = notaservico.numero AND o.aberta = 'S')");

// The same of a service line's invoice.
const QString kLinhaLivre = QStringLiteral("EXISTS (SELECT 1 FROM notaservico WHERE notaservico.numero = notaservico2.numero_servico "
                                           "AND ") + kNotaLivre + QLatin1Char(')');

}  // namespace

// Gives the reason an invoice may not be changed, or an empty string when it may. The answer holds
// for the moment of asking, so the updates and deletes below test the same condition again in
// their own WHERE.
QString RecusaDeAlteracao(QSqlDatabase db, int numero)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT coalesce(chave_nfse, '') <> '' OR coalesce(protocolo_nfse, '') <> '', %1 FROM "
                                    "notaservico WHERE numero = :pNum")
                         .arg(kNotaLivre),
                     {{QStringLiteral(":pNum"), numero}});
    // Column 1 is the free condition and column 0 tells the two refusals apart: authorised, or
    // sent and still waiting. An invoice that does not exist gives no refusal, so callers must
    // find that out themselves.
    if (!q.next() || q.value(1).toBool()) return {};
    if (q.value(0).toBool()) return QStringLiteral("A nota %1 já tem NFS-e autorizada e não pode ser alterada.").arg(numero);
    return QStringLiteral("A nota %1 foi transmitida e aguarda a resposta do serviço da NFS-e; não pode ser alterada.").arg(numero);
}

// Values are taken by position, so the SELECT's order and the indexes below go together. A station
// without parameters gets a blank emitter instead of an error.
EmitenteNFSe LerEmitenteNFSe(QSqlDatabase db, int estacao)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT nfse_serie_padrao, emitente_uf, emitente_cidade, aliquota_iss, emitente_cod_cidade, emitente_cnpj "
                                    "FROM parametros_nota WHERE estacao = :wE ORDER BY loja LIMIT 1"),
                     {{QStringLiteral(":wE"), estacao}});
    EmitenteNFSe e;
    if (!q.next()) return e;
    e.serie = q.value(0).toString().trimmed();
    e.uf = q.value(1).toString().trimmed();
    e.cidade = q.value(2).toString().trimmed();
    e.aliquotaIss = dinheiro(q.value(3));
    e.codigoCidade = q.value(4).toString().trimmed();
    e.cnpj = q.value(5).toString().trimmed();
    return e;
}

// An empty result means no city uses the text file, and Salvar then takes the NFS-e route.
QString MunicipioArquivoTexto()
{
    return platform::Settings::value(QStringLiteral("Fiscal"), QStringLiteral("nfse_codigo_municipio_arquivo")).toString().trimmed();
}

// Loads nothing; Nova or Abrir has to run before the other methods have an invoice to work on.
TEditorNotaServico::TEditorNotaServico(QSqlDatabase db, EmitenteNFSe emitente) : db_(db), emitente_(std::move(emitente)) {}

// The invoice is inserted right away, so it has its number before the user types anything; leaving
// the entry without saving does not remove it here.
int TEditorNotaServico::Nova()
{
    // The place of the service preset to the emitter's city, found by its name and state.
    QString estado, cidade;
    // The city's name is matched without regard to case, the state's abbreviation as it stands.
    // With no match the two place codes are stored as null for the user to fill in.
    QSqlQuery q(db_);
    funcoes::Executa(q,
                     QStringLiteral("SELECT codigo_estado, codigo_cidade FROM cidades WHERE sigla_estado = :pUF AND "
                                    "upper(nome_cidade) = upper(:pCidade) LIMIT 1"),
                     {{QStringLiteral(":pUF"), emitente_.uf}, {QStringLiteral(":pCidade"), emitente_.cidade}});
    if (q.next()) {
        estado = q.value(0).toString();
        cidade = q.value(1).toString();
    }
    const QVariantMap colunas{
        {QStringLiteral("emissao"), QDate::currentDate()},
        {QStringLiteral("serie"), emitente_.serie},
        {QStringLiteral("tipo"), QStringLiteral("0 - RPS")},
        {QStringLiteral("natureza_operacao"), QStringLiteral("Tributação No Múnicipio")},
        {QStringLiteral("regime_especial_tributacao"), QStringLiteral("1 - Micro empresa Municipal")},
        {QStringLiteral("status_rps"), QStringLiteral("0")},
        {QStringLiteral("iss_retido"), QStringLiteral("N")},
        {QStringLiteral("aliquota_iss"), emitente_.aliquotaIss.toString(2)},
        {QStringLiteral("codigo_estado_servico"), estado.isEmpty() ? QVariant() : QVariant(estado)},
        {QStringLiteral("codigo_cidade_servico"), cidade.isEmpty() ? QVariant() : QVariant(cidade)},
    };
    const int n = IncluirNotaServico(db_, colunas);
    // Reads the row back, so the columns filled by the insert or by the database are in nota_ too.
    Abrir(n);
    // Set after Abrir, which puts the flag to false.
    editando_ = true;
    return n;
}

void TEditorNotaServico::Abrir(int numero)
{
    QSqlQuery q(db_);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, QStringLiteral("SELECT * FROM notaservico WHERE numero = :pNum"), {{QStringLiteral(":pNum"), numero}});
    if (!q.next()) throw ::Exception(QStringLiteral("A nota de serviço %1 não foi encontrada.").arg(numero));
    // Cleared only now that the row is known to exist; a number not found throws above and leaves
    // the invoice already open untouched.
    nota_.clear();
    const QSqlRecord r = q.record();
    // A null column reads as no value at all (the checks see it empty).
    for (int i = 0; i < r.count(); ++i) nota_.insert(r.fieldName(i).toLower(), r.isNull(i) ? QVariant() : r.value(i));
    // Has to be set before lerLinhas, which queries by it.
    numero_ = numero;
    editando_ = false;
    lerLinhas();
}

// Rebuilds the list in key order. A line's position here is the index AlterarLinha and
// ExcluirLinha take.
void TEditorNotaServico::lerLinhas()
{
    linhas_.clear();
    QSqlQuery q(db_);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q,
                     QStringLiteral("SELECT pk, codigo_servico, nome_servico, valor, qtd, valor_total FROM notaservico2 "
                                    "WHERE numero_servico = :pNum ORDER BY pk"),
                     {{QStringLiteral(":pNum"), numero_}});
    while (q.next())
        linhas_.push_back({q.value(0).toInt(), q.value(1).toLongLong(), q.value(2).toString(), dinheiro(q.value(3)),
                           dinheiro(q.value(4)), dinheiro(q.value(5))});
}

// Editing opens only without a refusal; otherwise the reason is returned and the invoice stays as
// a view.
QString TEditorNotaServico::Alterar()
{
    const QString recusa = RecusaDeAlteracao(db_, numero_);
    editando_ = recusa.isEmpty();
    return recusa;
}

// Any case of the name will do, as the keys are kept in lower case. An unknown column gives an
// invalid value, whereas Definir throws.
QVariant TEditorNotaServico::Valor(const QString& coluna) const { return nota_.value(coluna.toLower()); }

void TEditorNotaServico::Definir(const QString& coluna, const QVariant& valor)
{
    const QString c = coluna.toLower();
    if (!colunasNota().contains(c)) throw ::Exception(QStringLiteral("A nota de serviço não tem o campo %1.").arg(coluna));
    nota_.insert(c, valor);
    // Stores the code a second time in its proper form, null instead of zero or less, and brings
    // the customer's name along.
    if (c == QLatin1String("codigo_cliente")) DefinirCliente(valor.toLongLong());
    // Outside editing the stored taxes are left as they were saved.
    if (recalcula(c) && editando_) Calcular();
}

// Returns an empty string when the line went in, otherwise the text to show. The header's totals
// are not touched; Totalizar brings them up to date.
QString TEditorNotaServico::IncluirServico(const QString& codigo)
{
    bool ok = false;
    const qint64 cod = codigo.trimmed().toLongLong(&ok);
    QSqlQuery q(db_);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (ok)
        funcoes::Executa(q,
                         QStringLiteral("SELECT codigo, nome, valor, codigo_servico_municipio, aliquota_pis, aliquota_cofins, "
                                        "aliquota_ir FROM servicos WHERE codigo = :nCod"),
                         {{QStringLiteral(":nCod"), cod}});
    // With a code that is not a number no query was run, and the short circuit keeps next() from
    // being called on it.
    if (!ok || !q.next()) return QStringLiteral("Código não encontrado!");
    // The insert has no condition on the invoice's state, so the refusal comes before it, and
    // before the header takes the service's rates.
    if (const QString recusa = RecusaDeAlteracao(db_, numero_); !recusa.isEmpty()) return recusa;
    LinhaServico l;
    l.codigo = q.value(0).toLongLong();
    l.nome = q.value(1).toString();
    l.valor = dinheiro(q.value(2));
    l.qtd = Currency::fromString(u"1");
    l.total = totalLinha(l.valor, l.qtd);
    // The last service entered gives the invoice its municipal code and federal rates.
    nota_.insert(QStringLiteral("codigo_servico_municipio"), q.value(3));
    // Put straight into nota_ and not through Definir, which would compute the taxes at each rate,
    // before the line is in the total.
    nota_.insert(QStringLiteral("pis"), q.value(4));
    nota_.insert(QStringLiteral("cofins"), q.value(5));
    nota_.insert(QStringLiteral("ir"), q.value(6));
    // a line whose commit's answer is lost is looked for by its key: entered again, it would count
    // twice in the invoice's total
    try {
        l.pk = funcoes::InsereConferido(db_, kIncluir,
                                        {{QStringLiteral(":pNum"), numero_}, {QStringLiteral(":pCod"), l.codigo},
                                         {QStringLiteral(":pNome"), l.nome}, {QStringLiteral(":pValor"), l.valor.toString(2)},
                                         {QStringLiteral(":pQtd"), l.qtd.toString(2)}, {QStringLiteral(":pTotal"), l.total.toString(2)}},
                                        QStringLiteral("notaservico2"), QStringLiteral("pk"))
                   .toInt();
    } catch (const funcoes::EDesfechoIncerto& e) {
        // It is not known whether the line was stored, so it is not added to linhas_. The message
        // asks for the invoice to be opened again, which reads the real lines.
        return funcoes::MensagemDesfechoIncerto({QStringLiteral("o serviço %1 era incluído na nota %2").arg(l.codigo).arg(numero_),
                                                 QStringLiteral("ele foi incluído"), QStringLiteral("os serviços da nota (aberta de novo)"),
                                                 QStringLiteral("incluí-lo de novo"), {}}) +
               u'\r' + funcoes::MensagemErroUsuario(e);
    }
    linhas_.push_back(l);
    return {};
}

// A missing argument keeps the present value, except when both are missing: then the quantity goes
// back to 1. A line of 2 x 10.00 given just the price 12.50 becomes 25.00.
void TEditorNotaServico::AlterarLinha(int indice, std::optional<Currency> valor, std::optional<Currency> qtd)
{
    // at() throws for a position outside the list; a negative index turns into a huge one and is
    // caught as well.
    LinhaServico& l = linhas_.at(std::size_t(indice));
    if (valor) l.valor = *valor;
    if (qtd) l.qtd = *qtd;
    else if (!valor) l.qtd = Currency::fromString(u"1");
    l.total = totalLinha(l.valor, l.qtd);
    // a line of an invoice sent meanwhile stays as it was sent (the save says why)
    funcoes::ExecuteSQL(QStringLiteral("UPDATE notaservico2 SET valor = :pValor, qtd = :pQtd, valor_total = :pTotal WHERE pk = :wPk "
                                       "AND ") + kLinhaLivre,
                        {{QStringLiteral(":pValor"), l.valor.toString(2)}, {QStringLiteral(":pQtd"), l.qtd.toString(2)},
                         {QStringLiteral(":pTotal"), l.total.toString(2)}, {QStringLiteral(":wPk"), l.pk}},
                        db_);
}

// The row is deleted at once, without waiting for Salvar, and the header's total stays as it was
// until Totalizar.
void TEditorNotaServico::ExcluirLinha(int indice)
{
    const LinhaServico l = linhas_.at(std::size_t(indice));
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM notaservico2 WHERE pk = :wPk AND ") + kLinhaLivre, {{QStringLiteral(":wPk"), l.pk}}, db_);
    linhas_.erase(linhas_.begin() + indice);
}

// A code of zero or less means no customer and is stored as null. The name is fetched only while
// editing, so viewing keeps the one saved with the invoice.
void TEditorNotaServico::DefinirCliente(qint64 codigo)
{
    nota_.insert(QStringLiteral("codigo_cliente"), codigo > 0 ? QVariant(codigo) : QVariant());
    if (codigo <= 0 || !editando_) return;
    const QVariant nome = funcoes::ValorSQL(QStringLiteral("SELECT nome FROM clientes WHERE codigo = :nCod"),
                                            {{QStringLiteral(":nCod"), codigo}}, db_);
    // A customer not found leaves the previous name in place.
    if (nome.isValid()) nota_.insert(QStringLiteral("nome_cliente"), nome);
}

// Reads the register as it is now, by the code in memory, saved or not. No code or no such
// customer gives a blank taker.
TomadorNFSe TEditorNotaServico::Tomador() const
{
    TomadorNFSe t;
    const qint64 codigo = nota_.value(QStringLiteral("codigo_cliente")).toLongLong();
    if (codigo <= 0) return t;
    QSqlQuery q(db_);
    funcoes::Executa(q, QStringLiteral("SELECT * FROM clientes WHERE codigo = :nCod"), {{QStringLiteral(":nCod"), codigo}});
    if (!q.next()) return t;
    auto v = [&q](const char* c) { return q.value(QString::fromLatin1(c)).toString(); };
    t.nome = v("nome");
    // "F" selects the CPF and other values the CNPJ. The text keeps its punctuation here, unlike
    // in the RPS document, where the digits are extracted.
    t.documento = v("pessoa").trimmed().toUpper() == QLatin1String("F") ? v("cpf") : v("cnpj");
    t.inscricaoMunicipal = v("inscricao_municipal");
    t.endereco = v("endereco");
    t.numero = v("numero");
    t.bairro = v("bairro");
    t.estado = v("nome_estado");
    t.cidade = v("nome_cidade");
    t.cep = v("cep");
    t.telefone = v("telefone");
    t.email = v("email");
    return t;
}

void TEditorNotaServico::Totalizar()
{
    Currency soma;
    // Adds the totals already rounded per line, so the invoice equals the sum of what its lines
    // show: two lines of 0.125 count as 0.12 + 0.12 = 0.24, not 0.25. No lines give zero.
    for (const LinhaServico& l : linhas_) soma = soma + l.total;
    nota_.insert(QStringLiteral("valor_total_servicos"), soma.toString(2));
    Calcular();
}

// Copies the inputs from nota_ into a ValoresNFSe, lets CalculaValores derive the rest and puts
// the results back. It reads the total of services from the header, not from the lines, so
// Totalizar must have run after a line changed.
void TEditorNotaServico::Calcular()
{
    ValoresNFSe v;
    auto d = [this](const char* c) { return dinheiro(nota_.value(QString::fromLatin1(c))); };
    v.totalServicos = d("valor_total_servicos");
    v.deducoes = d("valor_deducoes");
    v.descontoIncondicionado = d("valor_desconto_incondicionado");
    v.aliquotaIss = d("aliquota_iss");
    v.pis = d("pis");
    v.cofins = d("cofins");
    v.ir = d("ir");
    // CSLL and INSS go in as amounts the user entered and are not written back below.
    v.csll = d("valor_csll");
    v.inss = d("valor_inss");
    // Text other than "S" or "N" leaves the starting value of ValoresNFSe in place.
    const QString retido = nota_.value(QStringLiteral("iss_retido")).toString().trimmed().toUpper();
    if (retido == QLatin1String("S")) v.issRetido = true;
    else if (retido == QLatin1String("N")) v.issRetido = false;
    v.reterFederais = nota_.value(QStringLiteral("reter_impostos_federais")).toBool();
    CalculaValores(v);
    // In memory at four decimals; the columns keep two.
    nota_.insert(QStringLiteral("valor_base_calculo"), v.base.toString(4));
    nota_.insert(QStringLiteral("valor_iss"), v.valorIss.toString(4));
    nota_.insert(QStringLiteral("valor_iss_retido"), v.valorIssRetido.toString(4));
    nota_.insert(QStringLiteral("valor_pis"), v.valorPis.toString(4));
    nota_.insert(QStringLiteral("valor_cofins"), v.valorCofins.toString(4));
    nota_.insert(QStringLiteral("valor_ir"), v.valorIr.toString(4));
    nota_.insert(QStringLiteral("valor_total_nfse"), v.totalNfse.toString(4));
}

// Writes the whole header in one UPDATE, so a column without a value in nota_ becomes null in the
// row.
void TEditorNotaServico::Gravar()
{
    QStringList sets;
    funcoes::Parametros p;
    int n = 0;
    for (const QString& c : colunasNota()) {
        QVariant v = nota_.value(c);
        // Amounts as the two-decimal columns store them.
        if (c.startsWith(QLatin1String("valor_")) && !v.isNull() && !v.toString().isEmpty())
            v = ArmazenadoNFSe(dinheiro(v)).toString(2);
        // The marker uses n before the next line raises it, so name and value stay paired: the
        // first column gives "emissao = :p0" and binds :p0.
        sets << QStringLiteral("%1 = :p%2").arg(c).arg(n);
        p.emplace_back(QStringLiteral(":p%1").arg(n++), v);
    }
    p.emplace_back(QStringLiteral(":wNum"), numero_);
    QSqlQuery q(db_);
    // Checked in the statement itself: another station may have sent the invoice since it was opened.
    funcoes::Executa(q,
                     QStringLiteral("UPDATE notaservico SET %1 WHERE numero = :wNum AND %2 RETURNING numero")
                         .arg(sets.join(QStringLiteral(", ")), kNotaLivre),
                     p);
    // RETURNING gives a row only if the update found the invoice and it was still free.
    if (q.next()) return;
    // No row has two causes: the invoice was sent in the meantime, which has a reason to show, or
    // it no longer exists.
    const QString recusa = RecusaDeAlteracao(db_, numero_);
    throw ::Exception(recusa.isEmpty() ? QStringLiteral("A nota de serviço %1 não foi encontrada para gravar.").arg(numero_) : recusa);
}

// Failures are reported in the result and not thrown, so the caller has to look at sucesso and
// mensagem.
TEditorNotaServico::Resultado TEditorNotaServico::Salvar()
{
    Resultado r;
    const QString erro = QStringLiteral("Ocorreu Algum Erro Durante o Processo de Geração do Arquivo!");
    try {
        Calcular();
        // Stored before the checks, so what the user typed is kept even when the invoice is
        // refused. The generator below receives just the number, which is another reason for the
        // row to be current.
        Gravar();
        if (std::optional<RecusaNFSe> recusa = ConferirNotaServico(nota_)) {
            if (recusa->mensagem.isEmpty()) recusa->mensagem = QStringLiteral("Data de Emissão  não informada!");
            r.recusa = recusa;
            r.mensagem = recusa->mensagem;
            // Leaves before the flag is cleared at the end, so the entry stays open for the user
            // to correct the field.
            return r;
        }
        const QString municipioTexto = MunicipioArquivoTexto();
        // An emitter in the configured city gets the text file instead of the NFS-e. The first
        // test keeps a blank setting from matching an emitter without a city code.
        if (!municipioTexto.isEmpty() && emitente_.codigoCidade == municipioTexto) {
            if (numero_ <= 0) {
                r.mensagem = QStringLiteral("Nenhuma nota Fiscal Selecionada");
            } else {
                // Opening the file is optional and saving succeeds without the callback; on the
                // other route a missing gerarNFSe is an error.
                if (abrirArquivoTexto) abrirArquivoTexto(numero_);
                r.sucesso = true;
            }
        } else {
            if (!gerarNFSe) throw ::Exception(QStringLiteral("Nenhum provedor de NFS-e para o município nesta versão."));
            const QString arquivo = gerarNFSe(numero_);
            if (arquivo.trimmed().isEmpty()) throw ::Exception(QStringLiteral("O documento RPS não foi gerado."));
            // Keeps what follows the last slash, so "x/y/RPS-12.xml" is stored as "RPS-12.xml".
            nota_.insert(QStringLiteral("nome_arquivo"), arquivo.section(QLatin1Char('/'), -1));
            nota_.insert(QStringLiteral("status"), QStringLiteral("Gerado"));
            // A second write, because the file's name is known only after the generator returned.
            Gravar();
            r.mensagem = QStringLiteral("Arquivo Gerado Com Sucesso!");
            r.sucesso = true;
        }
    } catch (const std::exception& e) {
        qWarning("Nota de serviço %d: %s", numero_, e.what());
        r.mensagem = erro + QStringLiteral("\n") + QString::fromUtf8(e.what());
        r.sucesso = false;
    }
    // Reached after success and after an exception alike; to edit again, Alterar has to be called.
    editando_ = false;
    return r;
}

// The code is compared as text because callers hold it as text; one row is enough, since the state
// repeats for its cities. An unknown code gives an empty string.
QString SiglaEstadoServico(QSqlDatabase db, const QString& codigoEstado)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT sigla_estado FROM cidades WHERE codigo_estado::text = :pCod LIMIT 1"),
                             {{QStringLiteral(":pCod"), codigoEstado}}, db)
        .toString();
}

QString NomeCidadeServico(QSqlDatabase db, const QString& codigoCidade)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT nome_cidade FROM cidades WHERE codigo_cidade = :pCod"),
                             {{QStringLiteral(":pCod"), codigoCidade}}, db)
        .toString();
}

QVariant CodigoEstadoServico(QSqlDatabase db, const QString& sigla)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT codigo_estado FROM cidades WHERE sigla_estado = :pUF LIMIT 1"),
                             {{QStringLiteral(":pUF"), sigla}}, db);
}

// The state is part of the search because cities of different states can share a name. The name
// must match exactly, as CidadesDoEstado lists it.
QVariant CodigoCidadeServico(QSqlDatabase db, const QString& nome, const QString& codigoEstado)
{
    return funcoes::ValorSQL(
        QStringLiteral("SELECT codigo_cidade FROM cidades WHERE nome_cidade = :pNome AND codigo_estado::text = :pUF LIMIT 1"),
        {{QStringLiteral(":pNome"), nome}, {QStringLiteral(":pUF"), codigoEstado}}, db);
}

// The table has a row per city, so DISTINCT reduces it to the pairs of code and abbreviation, of
// which the abbreviation is returned.
QStringList SiglasEstados(QSqlDatabase db)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT DISTINCT codigo_estado, sigla_estado FROM cidades ORDER BY sigla_estado"));
    QStringList r;
    while (q.next()) r << q.value(1).toString();
    return r;
}

// Names in alphabetical order; the code is not returned, and CodigoCidadeServico finds it again
// from the chosen name and state.
QStringList CidadesDoEstado(QSqlDatabase db, const QString& codigoEstado)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT codigo_cidade, nome_cidade FROM cidades WHERE codigo_estado::text = :pUF "
                                    "ORDER BY nome_cidade"),
                     {{QStringLiteral(":pUF"), codigoEstado}});
    QStringList r;
    while (q.next()) r << q.value(1).toString();
    return r;
}

// Selecting the constant 1 makes a valid result mean that the row exists, whatever its columns
// hold.
bool ClienteExiste(QSqlDatabase db, qint64 codigo)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM clientes WHERE codigo = :nCod"), {{QStringLiteral(":nCod"), codigo}}, db)
        .isValid();
}

}  // namespace nfse
