// The open sale's people: customer, seller, doctor, vehicle and mechanic.
#include "sales/screen/venda_aberta.h"
#include "sales/screen/venda_aberta_interno.h"

#include "cash/funcoes_caixa.h"
#include "shell/funcoes_texto.h"

namespace TelaVenda {

using namespace aberta;

void VendaAberta::DefinirCliente(int codigo, const QString& nome)
{
    // another customer's credit starts as the payment offers it
    if (codigo != cab_.codigoCliente) cab_.usarValeCompra.reset();
    cab_.codigoCliente = codigo;
    cab_.nomeCliente = nome;
    GravarCabecalho();
    mudou();
}

void VendaAberta::DefinirVendedor(int codigo, const QString& nome)
{
    cab_.codigoVendedor = codigo;
    cab_.nomeVendedor = nome.trimmed();
    GravarCabecalho();
    mudou();
}

bool VendaAberta::SelecionarCliente(int codigo)
{
    if (codigo <= 0) {
        DefinirCliente(0, QString());
        cab_.creditoCompra = Currency();
        return false;
    }
    const auto r = Q(db_, QStringLiteral("SELECT nome, COALESCE(credito_compra, 0), pessoa, fantasia, vincula_vendedor, "
                                         "cpf, cnpj FROM clientes WHERE ativo = true AND codigo = $1::integer"),
                     {QString::number(codigo)});
    if (r.vazio()) {
        interlocutor().alerta(QStringLiteral("Código não encontrado!"));
        SelecionarCliente(0);
        return false;
    }
    const auto& l = r.linhas[0];
    const orders::SituacaoCliente situacao = situacaoCliente(codigo);
    if (situacao.irregular || situacao.atrasado) {
        const QString b = par_.bloquearCliente.toUpper();
        if (b == QLatin1String("S")) {
            interlocutor().alerta(QStringLiteral("Cliente com Situação Irregular, Conta bloqueada!"));
            SelecionarCliente(0);
            return false;
        }
        if (b == QLatin1String("N") &&
            !interlocutor().pergunta(QStringLiteral("Cliente Com Situação Irregular, Deseja Continuar?"))) {
            SelecionarCliente(0);
            return false;
        }
    }
    const QString pessoa = TxtAberto(l[2]).trimmed().toUpper();
    QString nome = TxtAberto(l[0]);
    if (pessoa == QLatin1String("J")) {
        cab_.pessoa = pessoa;
        if (!TxtAberto(l[3]).trimmed().isEmpty()) nome = TxtAberto(l[3]);
        cab_.cpfCnpj = TxtAberto(l[6]);
    } else if (pessoa.isEmpty() || pessoa == QLatin1String("F")) {
        cab_.pessoa = QStringLiteral("F");
        cab_.cpfCnpj = TxtAberto(l[5]);
    }
    cab_.creditoCompra = MoedaLida(l[1]);
    const int vinculado = TxtAberto(l[4]).toInt();
    if (vinculado > 0) SelecionarVendedor(vinculado);
    DefinirCliente(codigo, nome.left(45));
    return true;
}

bool VendaAberta::SelecionarVendedor(int codigo)
{
    if (codigo <= 0) {
        DefinirVendedor(0, QString());
        return false;
    }
    const auto r = Q(db_, QStringLiteral("SELECT nome FROM vendedores WHERE codigo = $1::integer"),
                     {QString::number(codigo)});
    if (r.vazio()) {
        interlocutor().alerta(QStringLiteral("Código Não Encontrado !"));
        return false;
    }
    DefinirVendedor(codigo, TxtAberto(r.linhas[0][0]));
    return true;
}

QString VendaAberta::LoginVendedor() const
{
    if (cab_.codigoVendedor <= 0) return {};
    const auto r = Q(db_, QStringLiteral("SELECT login FROM vendedores WHERE codigo = $1::integer"),
                     {QString::number(cab_.codigoVendedor)});
    return r.vazio() ? QString() : TxtAberto(r.linhas[0][0]).trimmed();
}

namespace {

void GravarVeiculoAberto(QSqlDatabase db, const QString& tabela, const CabecalhoAberto& c)
{
    Q(db,
      QStringLiteral("UPDATE ") + tabela +
          QStringLiteral(" SET placa = $1, km = $2, modelo = $3, frota = $4, codigo_veiculo = $5, codigo_mecanico = $6, "
                         "nome_mecanico = $7, complemento = $8 WHERE numero = 0"),
      {TextoOuNulo(c.placa.left(10)), TextoOuNulo(c.km.left(10)), TextoOuNulo(c.modelo.left(100)),
       TextoOuNulo(c.frota.left(100)), QString::number(c.codigoVeiculo), InteiroOuNulo(c.codigoMecanico),
       TextoOuNulo(c.nomeMecanico.left(60)), TextoOuNulo(c.complemento.left(15))});
}

}  // namespace

void VendaAberta::DefinirDadosVeiculo(const QString& km, const QString& modelo, const QString& frota,
                                      const QString& complemento)
{
    const QString k = km.trimmed(), m = modelo.trimmed().toUpper(), f = frota.trimmed().toUpper(),
                  c = complemento.trimmed().toUpper();
    if (k == cab_.km && m == cab_.modelo && f == cab_.frota && c == cab_.complemento) return;
    cab_.km = k;
    cab_.modelo = m;
    cab_.frota = f;
    cab_.complemento = c;
    GravarVeiculoAberto(db_, t_.vendas1, cab_);
    mudou();
}

bool VendaAberta::SelecionarPlaca(const QString& placa, bool procurar)
{
    const QString p = placa.trimmed().toUpper();
    if (!procurar) {
        if (p == cab_.placa) return true;
        cab_.placa = p;
        GravarVeiculoAberto(db_, t_.vendas1, cab_);
        mudou();
        return true;
    }
    cab_.placa = p;
    cab_.km.clear();
    cab_.modelo.clear();
    cab_.frota.clear();
    cab_.codigoVeiculo = 0;
    bool aceita = true;
    if (!p.isEmpty()) {
        const auto r = Q(db_, QStringLiteral("SELECT codigo, km, modelo, frota, COALESCE(codigo_cliente, 0), nome_cliente "
                                             "FROM veiculos WHERE UPPER(placa) = $1 ORDER BY codigo LIMIT 1"),
                         {p});
        if (!r.vazio()) {
            const auto& l = r.linhas[0];
            cab_.codigoVeiculo = TxtAberto(l[0]).toInt();
            cab_.km = l[1] ? Decimal::fromString(*l[1]).toShortString() : QString();
            cab_.modelo = TxtAberto(l[2]);
            cab_.frota = TxtAberto(l[3]);
            if (const int cliente = TxtAberto(l[4]).toInt(); cliente > 0) DefinirCliente(cliente, TxtAberto(l[5]).left(45));
        } else if (!interlocutor().pergunta(QStringLiteral("Veiculo não encontrado!\rDeseja Continuar?"))) {
            cab_.placa.clear();
            aceita = false;
        }
    }
    GravarVeiculoAberto(db_, t_.vendas1, cab_);
    mudou();
    return aceita;
}

bool VendaAberta::SelecionarMecanico(int codigo)
{
    cab_.codigoMecanico = 0;
    cab_.nomeMecanico.clear();
    bool achou = codigo <= 0;
    if (codigo > 0) {
        const auto r = Q(db_, QStringLiteral("SELECT nome FROM mecanico WHERE codigo = $1::integer"), {QString::number(codigo)});
        achou = !r.vazio();
        if (achou) {
            cab_.codigoMecanico = codigo;
            cab_.nomeMecanico = TxtAberto(r.linhas[0][0]);
        }
    }
    GravarVeiculoAberto(db_, t_.vendas1, cab_);
    mudou();
    if (!achou) interlocutor().alerta(QStringLiteral("Código não encontrado!"));
    return achou;
}

void VendaAberta::CopiarVeiculoDaOrigem(const VeiculoOrigem& o)
{
    if (o.codigoVeiculo > 0 || !o.placa.trimmed().isEmpty()) {
        cab_.codigoVeiculo = std::max(o.codigoVeiculo, 0);
        cab_.placa = o.placa.trimmed().toUpper();
        cab_.km = o.km.trimmed();
        cab_.modelo = o.modelo.trimmed().toUpper();
        cab_.frota = o.frota.trimmed().toUpper();
    }
    if (cab_.codigoMecanico <= 0 && o.codigoMecanico > 0) {
        cab_.codigoMecanico = o.codigoMecanico;
        cab_.nomeMecanico = o.nomeMecanico.trimmed();
    }
    GravarVeiculoAberto(db_, t_.vendas1, cab_);
    mudou();
}

void VendaAberta::DefinirPessoa(const QString& pessoa)
{
    if (pessoa != QLatin1String("F") && pessoa != QLatin1String("J")) return;
    cab_.pessoa = pessoa;
    mudou();
}

bool VendaAberta::DefinirCpfCnpj(const QString& texto)
{
    const QString digitos = QString(texto).remove(QRegularExpression(QStringLiteral("[^0-9]")));
    const bool juridica = cab_.pessoa == QLatin1String("J");
    const bool valido = digitos.isEmpty() || (juridica ? funcoes::ValidaCNPJ(digitos) : funcoes::ValidaCPF(digitos));
    cab_.cpfCnpj = valido ? texto.trimmed() : QString();
    GravarCabecalho();
    mudou();
    if (!valido) interlocutor().alerta(juridica ? QStringLiteral("CNPJ inválido!") : QStringLiteral("CPF inválido!"));
    return valido;
}

int VendaAberta::StatusDebitoCliente()
{
    if (!par_.exibirStatusDebito || cab_.codigoCliente <= 0) return 0;
    if (faceLida_.first != cab_.codigoCliente) faceLida_ = {cab_.codigoCliente, situacaoCliente(cab_.codigoCliente).face};
    return faceLida_.second;
}

orders::SituacaoCliente VendaAberta::situacaoCliente(int codigo)
{
    // The desks' one rule of the customer's standing, with the sale's grace days and debt thresholds.
    orders::PoliticaCliente p;
    p.diasCarencia = par_.diasCarencia;
    p.somenteAtivos = false;
    for (int i = 0; i < 4; ++i) p.limites[i] = par_.debitoAte[i];
    const orders::SituacaoCliente s = orders::LerSituacaoCliente(db_, codigo, p, UFuncoesCaixa::RelogioNegocio::Hoje());
    faceLida_ = {codigo, s.face};
    return s;
}

QString VendaAberta::ClienteConsultaSPC(QVariantMap* cliente) const
{
    if (cab_.codigoCliente <= 0) return QStringLiteral("Nenhum Cliente Selecionado Para Consulta!");
    const auto r = Q(db_, QStringLiteral("select pessoa, nascimento, cpf, cnpj, nome from clientes where codigo = $1::integer"),
                     {QString::number(cab_.codigoCliente)});
    if (r.vazio()) return QStringLiteral("Cliente não Encontrado");
    const auto digitos = [](QString t) {
        t.remove(QLatin1Char('.')).remove(QLatin1Char('/')).remove(QLatin1Char('-'));
        return t.trimmed();
    };
    const bool fisica = TxtAberto(r.linhas[0][0]).trimmed().toUpper() == QLatin1String("F");
    const QString cpf = TxtAberto(r.linhas[0][2]), cnpj = TxtAberto(r.linhas[0][3]);
    if (!fisica && digitos(cnpj).isEmpty()) return QStringLiteral("CNPJ não Encontrado");
    if (fisica && digitos(cpf).isEmpty()) return QStringLiteral("CPF não Encontrado");
    // the document as stored; the birth date empty when there is none
    *cliente = {{QStringLiteral("pessoa"), fisica ? QStringLiteral("F") : QStringLiteral("J")},
                {QStringLiteral("cpf"), cpf},
                {QStringLiteral("cnpj"), cnpj},
                {QStringLiteral("nome"), TxtAberto(r.linhas[0][4])},
                {QStringLiteral("nascimento"), QDate::fromString(TxtAberto(r.linhas[0][1]).left(10), Qt::ISODate)}};
    return {};
}

bool VendaAberta::SelecionarMedico(int codigo)
{
    cab_.codigoMedico = 0;
    cab_.nomeMedico.clear();
    cab_.crmMedico = 0;
    cab_.ufCrm.clear();
    bool achou = codigo <= 0;
    if (codigo > 0) {
        const auto r = Q(db_, QStringLiteral("SELECT nome, COALESCE(crm, 0), uf FROM medicos WHERE codigo = $1::integer"),
                         {QString::number(codigo)});
        achou = !r.vazio();
        if (achou) {
            cab_.codigoMedico = codigo;
            cab_.nomeMedico = TxtAberto(r.linhas[0][0]);
            cab_.crmMedico = TxtAberto(r.linhas[0][1]).toInt();
            cab_.ufCrm = TxtAberto(r.linhas[0][2]);
            cab_.dataPrescricao = UFuncoesCaixa::RelogioNegocio::Hoje();
        }
    }
    GravarCabecalho();
    mudou();
    if (!achou) interlocutor().alerta(QStringLiteral("Código não encontrado!"));
    return achou;
}

void VendaAberta::DefinirDataPrescricao(const QDate& data)
{
    cab_.dataPrescricao = data;
    GravarCabecalho();
    mudou();
}

}  // namespace TelaVenda
