#include "shell/informacoes_cabecalho.h"

#include <QStringList>

#include <initializer_list>
#include <utility>

namespace UFuncoesGerais {

namespace {

// A line of parts, each written after its separator only when the line already holds text.
QString linhaCabecalho(std::initializer_list<std::pair<const char*, const QString*>> partes)
{
    QString linha;
    for (const auto& [separador, texto] : partes) {
        if (texto->trimmed().isEmpty())
            continue;
        if (!linha.isEmpty())
            linha += QLatin1String(separador);
        linha += texto->trimmed();
    }
    return linha;
}

QString juntarCabecalho(const QStringList& linhas)
{
    QStringList cheias;
    for (const QString& l : linhas)
        if (!l.isEmpty())
            cheias << l;
    return cheias.join(QLatin1Char('\r'));
}

QString enderecoCabecalho(const QString& logradouro, const QString& bairro, const QString& numero, const QString& cidade,
                          const QString& uf, const QString& cep, const QString& complemento)
{
    return linhaCabecalho({{"", &logradouro}, {", ", &bairro}, {", ", &numero}, {", ", &cidade}, {" - ", &uf},
                           {", ", &cep}, {", ", &complemento}});
}

QString contatoCabecalho(const QString& telefone, const QString& celular, const QString& email)
{
    return linhaCabecalho({{"", &telefone}, {", ", &celular}, {", ", &email}});
}

}  // namespace

QString MontaInformacoesEmpresa(const EmpresaCabecalho& e, bool omitirNome)
{
    QString documento;
    if (!e.cnpj.trimmed().isEmpty())
        documento = (e.pessoa.trimmed() == QLatin1String("F") ? QStringLiteral("CPF: ") : QStringLiteral("CNPJ: ")) + e.cnpj.trimmed();
    if (!e.ie.trimmed().isEmpty())
        documento += QStringLiteral("     IE: ") + e.ie.trimmed();
    if (!e.im.trimmed().isEmpty())
        documento += QStringLiteral("     IM: ") + e.im.trimmed();
    const QString nome = e.razaoSocial.trimmed().isEmpty() ? QString() : e.razaoSocial.trimmed() + QLatin1Char('\r') + documento;
    return juntarCabecalho({omitirNome ? QString() : nome,
                            enderecoCabecalho(e.logradouro, e.bairro, e.numero, e.cidade, e.uf, e.cep, e.complemento),
                            contatoCabecalho(e.telefone, e.celular, e.email)});
}

QString MontaInformacoesCliente(const ClienteCabecalho& c)
{
    if (c.codigo == 0 || c.nome.trimmed() == QLatin1String("CONSUMIDOR"))
        return QString();
    return juntarCabecalho({enderecoCabecalho(c.endereco, c.bairro, c.numero, c.cidade, c.estado, c.cep, c.complemento),
                            contatoCabecalho(c.telefone, c.celular, c.email)});
}

}  // namespace UFuncoesGerais
