#include "relatorio.h"

#include "expressao.h"

#include "platform/decimal.h"

#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

namespace report {

// ---------------------------------------------------------------- data views

namespace {

// PostgreSQL's type of NUMERIC columns, as the driver reports it for a field.
constexpr int kTipoNumericPostgres = 1700;

// A NUMERIC value as the report's exact decimal: the driver hands it as text under the high
// precision policy (as a double when the caller's query read it before that policy applied).
QVariant decimalExatoDe(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return v;
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        bool ok = false;
        const Decimal d = Decimal::fromString(v.toString(), &ok);
        return ok ? QVariant::fromValue(d) : v;
    }
    if (v.typeId() == QMetaType::Double) return QVariant::fromValue(Decimal::fromDouble(v.toDouble()));
    return v;
}

}  // namespace

void PrepararConsultaExata(QSqlQuery& consulta) { consulta.setNumericalPrecisionPolicy(QSql::HighPrecision); }

std::shared_ptr<VisaoDados> VisaoDados::daConsulta(QSqlQuery& consulta)
{
    // The driver converts each value when it is read: from here NUMERIC comes as its text.
    PrepararConsultaExata(consulta);
    const QSqlRecord rec = consulta.record();
    QStringList campos;
    std::vector<bool> exatos;
    for (int i = 0; i < rec.count(); ++i) {
        campos << rec.fieldName(i);
        exatos.push_back(rec.field(i).typeID() == kTipoNumericPostgres);
    }
    auto v = std::make_shared<VisaoDados>(campos);
    while (consulta.next()) {
        QVector<QVariant> linha(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            linha[i] = exatos[size_t(i)] ? decimalExatoDe(consulta.value(i)) : consulta.value(i);
        v->adicionar(std::move(linha));
    }
    return v;
}

int VisaoDados::indice(const QString& campo) const
{
    for (int i = 0; i < campos_.size(); ++i)
        if (campos_[i] == campo) return i;
    for (int i = 0; i < campos_.size(); ++i)
        if (campos_[i].compare(campo, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant VisaoDados::valor(int linha, const QString& campo) const
{
    const int c = indice(campo);
    if (c < 0 || linha < 0 || linha >= quantidade()) return QVariant();
    return linhas_[size_t(linha)].value(c);
}

// ---------------------------------------------------------------- bands

const VisaoDados* Banda::visao() const
{
    if (dados) return dados.get();
    return relatorio_ ? relatorio_->dados().get() : nullptr;
}

Item& Banda::adicionar(Item item)
{
    if (!relatorio_) throw ErroRelatorio(QStringLiteral("Banda sem relatório"));
    const VisaoDados* propria = visao();
    const VisaoDados* mestre = relatorio_->dados().get();
    auto temCampo = [&](const QString& c) {
        return (propria && propria->indice(c) >= 0) || (mestre && mestre->indice(c) >= 0);
    };
    QString fonte;
    if (item.tipo == TipoItem::Total) {
        fonte = item.expressao;
        if (!fonte.isEmpty() && !(item.agregado == Agregado::Contagem && fonte == QLatin1String("*"))) {
            // the total's field belongs to its controlling band's rows
            const Banda* controle = item.bandaControle.isEmpty() ? nullptr : relatorio_->banda(item.bandaControle);
            const VisaoDados* v = controle ? controle->visao() : nullptr;
            if (!temCampo(fonte) && !(v && v->indice(fonte) >= 0)) {
                bool achou = false;
                for (const auto& b : relatorio_->bandas())
                    if ((b->papel == PapelBanda::Detalhe || b->papel == PapelBanda::SubDetalhe) && b->visao()
                        && b->visao()->indice(fonte) >= 0) achou = true;
                if (!achou) throw ErroRelatorio(QStringLiteral("Total \"%1\": campo desconhecido \"%2\"").arg(item.nome, fonte));
            }
        }
    } else if (!item.expressao.isEmpty()) {
        item.compilada = Expressao::compilar(item.expressao, temCampo, *relatorio_);
    }
    if (!item.campoImagem.isEmpty() && !temCampo(item.campoImagem))
        throw ErroRelatorio(QStringLiteral("Imagem \"%1\": campo desconhecido \"%2\"").arg(item.nome, item.campoImagem));
    itens_.push_back(std::move(item));
    return itens_.back();
}

namespace {

Item novoItem(TipoItem tipo, const QString& nome, const QRectF& ret)
{
    Item i;
    i.tipo = tipo;
    i.nome = nome;
    i.ret = ret;
    return i;
}

}  // namespace

Item& Banda::texto(const QString& nome, const QRectF& ret, const QString& texto, const Fonte& f, Alinhamento a)
{
    Item i = novoItem(TipoItem::Texto, nome, ret);
    i.texto = texto; i.fonte = f; i.alinhamento = a;
    return adicionar(std::move(i));
}

Item& Banda::campo(const QString& nome, const QRectF& ret, const QString& expressao, const Fonte& f, Alinhamento a,
                   const QString& mascara)
{
    Item i = novoItem(TipoItem::Texto, nome, ret);
    i.expressao = expressao; i.fonte = f; i.alinhamento = a; i.mascara = mascara;
    return adicionar(std::move(i));
}

Item& Banda::memo(const QString& nome, const QRectF& ret, const QString& expressaoOuTexto, const Fonte& f, bool ehExpressao)
{
    Item i = novoItem(TipoItem::Memo, nome, ret);
    i.fonte = f; i.quebraLinha = true;
    (ehExpressao ? i.expressao : i.texto) = expressaoOuTexto;
    return adicionar(std::move(i));
}

Item& Banda::total(const QString& nome, const QRectF& ret, Agregado a, const QString& campo, const QString& mascara,
                   const Fonte& f, Alinhamento al)
{
    Item i = novoItem(TipoItem::Total, nome, ret);
    i.agregado = a; i.expressao = campo; i.mascara = mascara; i.fonte = f; i.alinhamento = al;
    return adicionar(std::move(i));
}

Item& Banda::linha(const QString& nome, const QPointF& de, const QPointF& ate, double espessura)
{
    Item i = novoItem(TipoItem::Linha, nome, QRectF(de, ate));
    i.espessura = espessura;
    return adicionar(std::move(i));
}

Item& Banda::retangulo(const QString& nome, const QRectF& ret, double espessura, const QColor& fundo)
{
    Item i = novoItem(TipoItem::Retangulo, nome, ret);
    i.espessura = espessura; i.fundo = fundo;
    return adicionar(std::move(i));
}

Item& Banda::imagem(const QString& nome, const QRectF& ret, const QImage& img, AjusteImagem a)
{
    Item i = novoItem(TipoItem::Imagem, nome, ret);
    i.imagem = img; i.ajuste = a;
    return adicionar(std::move(i));
}

Item& Banda::codigoBarras(const QString& nome, const QRectF& ret, TipoCodigoBarras t, const QString& expressao)
{
    Item i = novoItem(TipoItem::CodigoBarras, nome, ret);
    i.codigo = t; i.expressao = expressao;
    return adicionar(std::move(i));
}

Item& Banda::qrCode(const QString& nome, const QRectF& ret, const QString& expressao, const QString& codificacao, NivelQR nivel)
{
    Item i = novoItem(TipoItem::QRCode, nome, ret);
    i.expressao = expressao; i.codificacao = codificacao; i.nivel = nivel;
    return adicionar(std::move(i));
}

Item* Banda::item(const QString& nome)
{
    for (Item& i : itens_)
        if (i.nome == nome) return &i;
    return nullptr;
}

// ---------------------------------------------------------------- paper

Papel Papel::a4(bool paisagem)
{
    Papel p;
    p.tamanhoMm = paisagem ? QSizeF(297, 210) : QSizeF(210, 297);
    return p;
}

Papel Papel::carta()
{
    Papel p;
    p.tamanhoMm = QSizeF(215.9, 279.4);
    // the printable region of the common office printers on Letter
    p.margens(6.35, 6.35, 6.35, 6.35);
    return p;
}

Papel Papel::a5(bool paisagem)
{
    Papel p;
    p.tamanhoMm = paisagem ? QSizeF(210, 148) : QSizeF(148, 210);
    return p;
}

Papel Papel::personalizado(double larguraMm, double alturaMm)
{
    Papel p;
    p.tamanhoMm = QSizeF(larguraMm, alturaMm);
    return p;
}

Papel Papel::bobina(double larguraMm)
{
    Papel p;
    p.tamanhoMm = QSizeF(larguraMm, 5080);
    p.rolo = true;
    p.margens(2, 2, 2, 2);
    return p;
}

// ---------------------------------------------------------------- report

Relatorio::Relatorio() = default;

void Relatorio::declararParametro(const QString& nome, const QString& valor)
{
    const QString k = nome.toUpper();
    if (!parametros_.contains(k)) parametros_.insert(k, valor);
}

void Relatorio::setParametro(const QString& nome, const QString& valor)
{
    parametros_.insert(nome.toUpper(), valor);
}

bool Relatorio::temParametro(const QString& nome) const
{
    return parametros_.contains(nome.toUpper());
}

QString Relatorio::parametro(const QString& nome) const
{
    return parametros_.value(nome.toUpper());
}

Banda& Relatorio::adicionarBanda(PapelBanda papel, const QString& nome, double altura)
{
    auto b = std::make_unique<Banda>();
    b->papel = papel;
    b->nome = nome;
    b->altura = altura;
    b->relatorio_ = this;
    bandas_.push_back(std::move(b));
    return *bandas_.back();
}

Banda* Relatorio::banda(const QString& nome)
{
    for (auto& b : bandas_)
        if (b->nome == nome) return b.get();
    return nullptr;
}

// ---------------------------------------------------------------- text cutting

Corte cortarTexto(const QString& texto, const Fonte& f, double largura)
{
    Corte c;
    const int quebra = [&] {
        for (int i = 0; i < texto.size(); ++i)
            if (texto[i] == u'\r' || texto[i] == u'\n') return i;
        return int(texto.size());
    }();
    const QString cabeca = texto.left(quebra);
    auto restoApos = [&](int pos) {
        // drop one line break (CR LF counts as one) or one blank
        if (pos < texto.size() && texto[pos] == u'\r') { ++pos; if (pos < texto.size() && texto[pos] == u'\n') ++pos; }
        else if (pos < texto.size() && (texto[pos] == u'\n' || texto[pos] == u' ')) ++pos;
        return texto.mid(pos);
    };
    if (larguraTexto(cabeca, f) <= largura) {
        c.linha = cabeca;
        c.resto = restoApos(quebra);
        return c;
    }
    // the longest head that fits, by bisection on the character count
    int lo = 0, hi = int(cabeca.size());
    while (lo < hi) {
        const int meio = (lo + hi + 1) / 2;
        if (larguraTexto(cabeca.left(meio), f) <= largura) lo = meio; else hi = meio - 1;
    }
    int corte = -1;
    for (int i = lo; i > 0; --i)
        if (i < cabeca.size() && cabeca[i] == u' ') { corte = i; break; }
    if (corte > 0) {
        c.linha = cabeca.left(corte);
        c.resto = restoApos(corte);
    } else {
        const int n = std::max(1, lo);  // at least one character, or nothing ever advances
        c.linha = cabeca.left(n);
        c.resto = texto.mid(n);
    }
    return c;
}

QStringList quebrarLinhas(const QString& texto, const Fonte& f, double largura)
{
    QStringList linhas;
    QString resto = texto;
    while (!resto.isEmpty()) {
        Corte c = cortarTexto(resto, f, largura);
        linhas << c.linha;
        if (c.resto.size() >= resto.size()) break;
        resto = c.resto;
    }
    return linhas;
}

}  // namespace report
